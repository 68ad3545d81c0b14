#pragma once
// A worker class, not a feature's controller.
class KMO_WorkController {};
