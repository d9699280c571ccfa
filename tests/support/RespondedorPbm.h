#pragma once

#include "common/processo/Wait.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace dolvero::test {

// The benefit programme's exchange software, played between the polls of the
// checkout's wait: while it lives, every pause of the program returns at once
// and, when a request stands in the outgoing folder, the responder takes it
// (keeping its bytes) and, after the scripted number of polls, writes the
// scripted answer file into the incoming folder. A script without an answer
// leaves the request unanswered (a time-out).
class RespondedorPbm
{
public:
    struct Resposta
    {
        std::optional<QByteArray> arquivo; // none: never answered
        int aposPausas = 1;                // the poll after which it appears
    };

    RespondedorPbm(QString pastaEnvio, QString pastaRetorno);
    ~RespondedorPbm();
    RespondedorPbm(const RespondedorPbm &) = delete;
    RespondedorPbm &operator=(const RespondedorPbm &) = delete;

    // The next request gets this answer (answers are used in order).
    void responde(const QByteArray &arquivo, int aposPausas = 1);
    void naoResponde();

    // The requests taken so far, byte for byte.
    const std::vector<QByteArray> &requisicoes() const { return requisicoes_; }
    int pausas() const { return pausas_; }

    // A line of an answer: each text at its column (1-based), blanks between.
    static QByteArray linha(const std::vector<std::pair<int, QByteArray>> &campos);

private:
    void aCadaPausa();

    QString envio_;
    QString retorno_;
    std::deque<Resposta> roteiro_;
    std::optional<Resposta> emCurso_;
    int pausasDesdeRequisicao_ = 0;
    int pausas_ = 0;
    std::vector<QByteArray> requisicoes_;
    Wait::Pauser anterior_;
};

} // namespace dolvero::test
