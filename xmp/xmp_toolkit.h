#pragma once
// The XMP toolkit is initialised once per process, with the application's own
// namespace and the published "lr" namespace registered under their prefixes.

// The application's own namespace (prefix "corvid").
extern const char* const kmo_xmp_namespace_uri;
extern const char* const kmo_xmp_namespace_prefix;
// The published namespace with the prefix "lr" that sidecars of other raw
// converters carry.
extern const char* const lr_xmp_namespace_uri;
extern const char* const lr_xmp_namespace_prefix;

// Initialises the toolkit and its file handlers and registers both
// namespaces; false when any step fails.
bool xmp_toolkit_init();
