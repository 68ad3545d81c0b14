#pragma once
// Beside low/ on the lowest floor.
struct Side {};
