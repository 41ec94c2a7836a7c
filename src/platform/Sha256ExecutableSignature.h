#pragma once

#include "platform/ExecutableSignature.h"

// Linux: the SHA-256 of the executable file, in lower-case hex.
class Sha256ExecutableSignature final : public ExecutableSignature {
public:
    explicit Sha256ExecutableSignature(QString executablePath);
    std::optional<QString> currentHash() const override;
    std::optional<QString> fileIdentity() const override;

private:
    QString m_path;
};
