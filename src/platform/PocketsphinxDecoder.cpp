/*
 * Turns raw 16-bit audio into text with a pocketsphinx library opened at run time. load() checks
 * the library and the model files and builds the decoder. After that the order is
 * beginUtterance(), process() for each chunk, then endUtterance(); outside an utterance the last
 * two return empty text.
 */
#include "platform/PocketsphinxDecoder.h"

#include "platform/OnDemandLibrary.h"

#include <QDir>
#include <QFileInfo>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

namespace {

// The recogniser's library (with its base library and numeric libraries under it) is
// opened by the first decoder, not at the program's start.
struct Pocketsphinx {
    // The initialiser in pocketsphinx() fills these by position, so both orders must match. Some
    // entries share a type, such as ps_start_utt and ps_end_utt, and the compiler would not notice
    // them swapped.
    decltype(&::err_set_logfp) err_set_logfp;
    decltype(&::cmd_ln_init) cmd_ln_init;
    decltype(&::cmd_ln_free_r) cmd_ln_free_r;
    decltype(&::ps_args) ps_args;
    decltype(&::ps_init) ps_init;
    decltype(&::ps_free) ps_free;
    decltype(&::ps_start_utt) ps_start_utt;
    decltype(&::ps_process_raw) ps_process_raw;
    decltype(&::ps_end_utt) ps_end_utt;
    decltype(&::ps_get_hyp) ps_get_hyp;
};

// Null when the library cannot be opened.
const Pocketsphinx* pocketsphinx()
{
    static const Pocketsphinx* const loaded = []() -> const Pocketsphinx* {
        static OnDemandLibrary library(QIVLET_POCKETSPHINX_SONAME);
        if (!library.open())
            return nullptr;
        static const Pocketsphinx functions{
            ON_DEMAND_FUNCTION(library, err_set_logfp), ON_DEMAND_FUNCTION(library, cmd_ln_init),
            ON_DEMAND_FUNCTION(library, cmd_ln_free_r), ON_DEMAND_FUNCTION(library, ps_args),
            ON_DEMAND_FUNCTION(library, ps_init),       ON_DEMAND_FUNCTION(library, ps_free),
            ON_DEMAND_FUNCTION(library, ps_start_utt),  ON_DEMAND_FUNCTION(library, ps_process_raw),
            ON_DEMAND_FUNCTION(library, ps_end_utt),    ON_DEMAND_FUNCTION(library, ps_get_hyp)};
        // One missing function rejects the whole table, so callers need to test only the table
        // pointer.
        return library.complete() ? &functions : nullptr;
    }();
    return loaded;
}

QString acousticModel(const QDir& dir) { return dir.filePath(QStringLiteral("en-us")); }
QString languageModel(const QDir& dir) { return dir.filePath(QStringLiteral("en-us.lm.bin")); }
QString dictionary(const QDir& dir) { return dir.filePath(QStringLiteral("cmudict-en-us.dict")); }

}  // namespace

// Owns the library objects while load() is still filling them, so an early return frees whatever
// exists. The decoder goes before the configuration it was made from.
struct PocketsphinxDecoder::Handles {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    ~Handles()
    {
        if (decoder)
            pocketsphinx()->ps_free(decoder);
        if (config)
            pocketsphinx()->cmd_ln_free_r(config);
    }
};

// Checks only that the files exist; a damaged model shows up later, when load() gets no decoder.
bool PocketsphinxDecoder::hasModel(const QString& modelDirectory)
{
    const QDir dir(modelDirectory);
    return QFileInfo::exists(QDir(acousticModel(dir)).filePath(QStringLiteral("mdef")))
           && QFileInfo::exists(languageModel(dir)) && QFileInfo::exists(dictionary(dir));
}

std::unique_ptr<PocketsphinxDecoder> PocketsphinxDecoder::load(const QString& modelDirectory)
{
    const Pocketsphinx* const ps = pocketsphinx();
    if (!ps || !hasModel(modelDirectory))
        return nullptr;
    // Turns the library's log output off before the first call that might write to it.
    ps->err_set_logfp(nullptr);
    const QDir dir(modelDirectory);
    // Named variables, because the pointers passed below must stay valid throughout cmd_ln_init().
    const QByteArray hmm = QFile::encodeName(acousticModel(dir));
    const QByteArray lm = QFile::encodeName(languageModel(dir));
    const QByteArray dict = QFile::encodeName(dictionary(dir));
    auto handles = std::make_unique<Handles>();
    // The option list is variadic and must end with a null pointer. TRUE asks for strict parsing,
    // so an unknown option fails.
    handles->config = ps->cmd_ln_init(nullptr, ps->ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                                  dict.constData(), "-logfn", "/dev/null", nullptr);
    if (!handles->config)
        return nullptr;
    handles->decoder = ps->ps_init(handles->config);
    if (!handles->decoder)
        return nullptr;
    return std::unique_ptr<PocketsphinxDecoder>(new PocketsphinxDecoder(std::move(handles)));
}

PocketsphinxDecoder::PocketsphinxDecoder(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

// Runs before m_handles is destroyed, so the decoder still exists when the open utterance is
// ended.
PocketsphinxDecoder::~PocketsphinxDecoder()
{
    if (m_inUtterance)
        pocketsphinx()->ps_end_utt(m_handles->decoder);
}

// An utterance still open is ended first and its text dropped. If the start fails, process() keeps
// returning empty text.
bool PocketsphinxDecoder::beginUtterance()
{
    if (m_inUtterance)
        endUtterance();
    m_inUtterance = pocketsphinx()->ps_start_utt(m_handles->decoder) == 0;
    return m_inUtterance;
}

QString PocketsphinxDecoder::process(const QByteArray& pcm)
{
    if (!m_inUtterance)
        return {};
    const auto* samples = reinterpret_cast<const int16*>(pcm.constData());
    // The length is in samples, not bytes: 3200 bytes make 1600 samples, and an odd last byte is
    // ignored. The two FALSE values ask for searching right away and say that this chunk is not
    // the whole utterance.
    pocketsphinx()->ps_process_raw(m_handles->decoder, samples, size_t(pcm.size()) / sizeof(int16), FALSE, FALSE);
    return hypothesis();
}

QString PocketsphinxDecoder::endUtterance()
{
    if (!m_inUtterance)
        return {};
    // Ending the utterance finishes the search, so the text read afterwards is the final one and
    // may differ from the last partial.
    pocketsphinx()->ps_end_utt(m_handles->decoder);
    m_inUtterance = false;
    return hypothesis();
}

QString PocketsphinxDecoder::hypothesis() const
{
    int32 score = 0;
    // Null when nothing has been recognised yet. The text belongs to the decoder, so it is copied
    // into a QString; the score is not used.
    const char* text = pocketsphinx()->ps_get_hyp(m_handles->decoder, &score);
    return text ? QString::fromUtf8(text).simplified() : QString();
}
