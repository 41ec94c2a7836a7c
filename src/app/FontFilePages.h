#pragma once

// The pages of the font files the text engine has mapped. Every glyph read maps the
// pages around it as well, so for the large CJK collections a few hundred glyphs keep
// megabytes of outlines resident that are not read again once the glyphs are in the
// glyph cache. release() gives back the pages of every font mapping open now; what is
// read again comes back from the page cache. Any thread may keep reading the fonts.
namespace FontFilePages {

// The number of mappings whose pages were given back.
int release();

}  // namespace FontFilePages
