#pragma once
// Code tables of the Canon CRW loader (canon_crw_tables.cpp): set t has a
// first-coefficient table and a table of the other coefficients, each 16
// counts followed by the symbols.
extern const unsigned char canon_crw_first_tree[3][29];
extern const unsigned char canon_crw_second_tree[3][180];
