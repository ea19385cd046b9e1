// The visible page as a picture file: what the window shows, written as an
// 8-bit RGB PNG in the default 16 colours (the script host's `shot`). The
// machine hands out the page's colours; only the host knows file formats.
#pragma once

#include <string>

namespace host {

// Writes the visible page (640 x 350 or 640 x 480; nothing in text mode) to
// `path`. False when there is no page or the file cannot be written.
bool WriteVisiblePagePng(const std::string& path);

}  // namespace host
