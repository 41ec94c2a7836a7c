#pragma once

// The folders of this source tree and of its build. Only TreeFolders.cpp is compiled with
// them, and includes nothing else, so that every other test source is the same in every
// clone and served from the compiler cache to a tree in another folder.
namespace TreeFolders {

extern const char source[];    // the source tree
extern const char programs[];  // the built executables
extern const char share[];     // the built data files (share/qivlet)

}  // namespace TreeFolders
