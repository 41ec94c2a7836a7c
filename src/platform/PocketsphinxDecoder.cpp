#include "platform/PocketsphinxDecoder.h"

#include <QDir>
#include <QFileInfo>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

namespace {

QString acousticModel(const QDir& dir) { return dir.filePath(QStringLiteral("en-us")); }
QString languageModel(const QDir& dir) { return dir.filePath(QStringLiteral("en-us.lm.bin")); }
QString dictionary(const QDir& dir) { return dir.filePath(QStringLiteral("cmudict-en-us.dict")); }

}  // namespace

struct PocketsphinxDecoder::Handles {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    ~Handles()
    {
        if (decoder)
            ps_free(decoder);
        if (config)
            cmd_ln_free_r(config);
    }
};

bool PocketsphinxDecoder::hasModel(const QString& modelDirectory)
{
    const QDir dir(modelDirectory);
    return QFileInfo::exists(QDir(acousticModel(dir)).filePath(QStringLiteral("mdef")))
           && QFileInfo::exists(languageModel(dir)) && QFileInfo::exists(dictionary(dir));
}

std::unique_ptr<PocketsphinxDecoder> PocketsphinxDecoder::load(const QString& modelDirectory)
{
    if (!hasModel(modelDirectory))
        return nullptr;
    err_set_logfp(nullptr);
    const QDir dir(modelDirectory);
    const QByteArray hmm = QFile::encodeName(acousticModel(dir));
    const QByteArray lm = QFile::encodeName(languageModel(dir));
    const QByteArray dict = QFile::encodeName(dictionary(dir));
    auto handles = std::make_unique<Handles>();
    handles->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(), "-dict",
                                  dict.constData(), "-logfn", "/dev/null", nullptr);
    if (!handles->config)
        return nullptr;
    handles->decoder = ps_init(handles->config);
    if (!handles->decoder)
        return nullptr;
    return std::unique_ptr<PocketsphinxDecoder>(new PocketsphinxDecoder(std::move(handles)));
}

PocketsphinxDecoder::PocketsphinxDecoder(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

PocketsphinxDecoder::~PocketsphinxDecoder()
{
    if (m_inUtterance)
        ps_end_utt(m_handles->decoder);
}

bool PocketsphinxDecoder::beginUtterance()
{
    if (m_inUtterance)
        endUtterance();
    m_inUtterance = ps_start_utt(m_handles->decoder) == 0;
    return m_inUtterance;
}

QString PocketsphinxDecoder::process(const QByteArray& pcm)
{
    if (!m_inUtterance)
        return {};
    const auto* samples = reinterpret_cast<const int16*>(pcm.constData());
    ps_process_raw(m_handles->decoder, samples, size_t(pcm.size()) / sizeof(int16), FALSE, FALSE);
    return hypothesis();
}

QString PocketsphinxDecoder::endUtterance()
{
    if (!m_inUtterance)
        return {};
    ps_end_utt(m_handles->decoder);
    m_inUtterance = false;
    return hypothesis();
}

QString PocketsphinxDecoder::hypothesis() const
{
    int32 score = 0;
    const char* text = ps_get_hyp(m_handles->decoder, &score);
    return text ? QString::fromUtf8(text).simplified() : QString();
}
