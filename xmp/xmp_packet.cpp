/*
 * Parses the packet once, in the constructor, and answers later queries from that tree; a property
 * or item that is absent or unreadable gives false and leaves the caller's string as it was.
 */
#include "xmp/xmp_packet.h"

XmpPacket::XmpPacket(const char* data, size_t length) { valid_ = tree_.parse(data, length); }

bool XmpPacket::property(const char* ns, const char* name, std::string& value) const {
  QString text;
  if (!valid_ || tree_.getText(ns, name, text) != xmp_get_t::found) return false;
  value = text.toStdString();
  return true;
}

bool XmpPacket::arrayItem(const char* ns, const char* name, int index, std::string& value) const {
  QString text;
  if (!valid_ || tree_.getArrayItem(ns, name, index, text) != xmp_get_t::found) return false;
  value = text.toStdString();
  return true;
}
