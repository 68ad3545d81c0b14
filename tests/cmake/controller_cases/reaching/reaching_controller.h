#pragma once
// Another feature's controller.
class ReachingController {};
