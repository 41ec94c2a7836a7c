#pragma once

#include <QByteArrayView>

#include <functional>

// The pages of the program's own files: its executable's code and read-only data,
// and those of the libraries beside it. The kernel maps the pages around every page
// the program runs or reads, so a start and each view shown leave most of them
// resident long after their code has run (a closed view's models, its compiled
// components). release() gives back the pages of every mapping of them that holds
// only the file's bytes (never one the loader wrote, such as the relocated tables);
// what runs again is read back from the page cache.
namespace ProgramFilePages {

// The number of mappings whose pages were given back.
int release();

// The same for the mapped files `owns` picks by their path.
int release(const std::function<bool(QByteArrayView path)>& owns);

}  // namespace ProgramFilePages
