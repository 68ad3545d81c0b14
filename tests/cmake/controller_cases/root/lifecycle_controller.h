#pragma once
// A controller beside the composition root.
class LifecycleController {};
