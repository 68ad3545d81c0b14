#pragma once
// The lowest floor of the floor cases.
struct Low {};
