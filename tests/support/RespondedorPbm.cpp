/*
 * Plays the other side of a file exchange from inside the program's own pauses, without a thread.
 * Each pause first takes a waiting request and pairs it with the next scripted answer, then writes
 * that answer once enough pauses have passed. Answers must be scripted before their requests
 * arrive, or the pause throws.
 */
#include "tests/support/RespondedorPbm.h"

#include <QDir>
#include <QFile>

#include <stdexcept>
#include <utility>

namespace dolvero::test {

RespondedorPbm::RespondedorPbm(QString pastaEnvio, QString pastaRetorno)
    : envio_(std::move(pastaEnvio)), retorno_(std::move(pastaRetorno))
{
    anterior_ = Wait::setPauser([this](int) { aCadaPausa(); });
}

RespondedorPbm::~RespondedorPbm()
{
    Wait::setPauser(anterior_);
}

void RespondedorPbm::responde(const QByteArray &arquivo, int aposPausas)
{
    roteiro_.push_back({arquivo, aposPausas});
}

void RespondedorPbm::naoResponde()
{
    roteiro_.push_back({std::nullopt, 0});
}

QByteArray RespondedorPbm::linha(const std::vector<std::pair<int, QByteArray>> &campos)
{
    QByteArray texto;
    for (const auto &[coluna, valor] : campos) {
        // Columns count from 1: "AB" at 1 and "X" at 5 pad the text to 4 characters, giving "AB",
        // two blanks and "X".
        if (texto.size() > coluna - 1)
            throw std::logic_error("the answer's fields overlap");
        texto = texto.leftJustified(coluna - 1, ' ') + valor;
    }
    return texto;
}

void RespondedorPbm::aCadaPausa()
{
    ++pausas_;
    QFile requisicao(QDir(envio_).filePath(QStringLiteral("Epharma.txt")));
    if (requisicao.exists()) {
        if (!requisicao.open(QIODevice::ReadOnly))
            throw std::runtime_error("the responder cannot read the request");
        requisicoes_.push_back(requisicao.readAll());
        requisicao.close();
        // Removed so that the next pause does not take the same request again.
        requisicao.remove();
        if (roteiro_.empty())
            throw std::runtime_error("a request came that the test gave no answer for");
        emCurso_ = roteiro_.front();
        roteiro_.pop_front();
        pausasDesdeRequisicao_ = 0;
    }
    if (!emCurso_)
        return;
    // The pause that took the request counts as the first, so aposPausas 1 answers within it. An
    // entry without a file stays current until another request replaces it.
    if (++pausasDesdeRequisicao_ < emCurso_->aposPausas || !emCurso_->arquivo)
        return;
    QFile resposta(QDir(retorno_).filePath(QStringLiteral("Epharma.txt")));
    if (!resposta.open(QIODevice::WriteOnly | QIODevice::Truncate) || resposta.write(*emCurso_->arquivo) < 0)
        throw std::runtime_error("the responder cannot write the answer");
    emCurso_.reset();
}

} // namespace dolvero::test
