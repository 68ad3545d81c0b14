#pragma once
// A feature's controller.
class AlphaController {};
