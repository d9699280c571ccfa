/*
 * Runs a helper program whose first line of output tells whether it reached the database. The
 * constructor blocks until that line, and termina(), which the destructor also calls, ends the
 * program by closing its input.
 */
#pragma once

#include "common/fb/Attachment.h"
#include "tests/support/CaminhosTeste.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace dolvero::test {

// A process of its own connected to a database (conexao_outro_processo)
// while the object lives, or until termina().
class OutroProcesso
{
public:
    explicit OutroProcesso(const fb::ConnectParams &banco)
    {
        processo_.setStandardErrorFile(QProcess::nullDevice());
        processo_.start(test::caminhoBinario(CONEXAO_OUTRO_PROCESSO),
                        {banco.server, banco.path, banco.user, banco.password});
        const QDeadlineTimer prazo(20000);
        // Stops at a whole line, at the program's exit or after 20 seconds; without the line
        // "conectado" conectado() stays false.
        while (!processo_.canReadLine() && processo_.state() != QProcess::NotRunning && !prazo.hasExpired())
            processo_.waitForReadyRead(100);
        conectado_ = processo_.readLine().trimmed() == "conectado";
    }
    ~OutroProcesso() { termina(); }
    OutroProcesso(const OutroProcesso &) = delete;
    OutroProcesso &operator=(const OutroProcesso &) = delete;

    bool conectado() const { return conectado_; }

    // Disconnects and ends.
    void termina()
    {
        if (processo_.state() == QProcess::NotRunning)
            return;
        processo_.closeWriteChannel();
        // It has ten seconds to end by itself before it is killed.
        if (!processo_.waitForFinished(10000))
            processo_.kill();
        processo_.waitForFinished();
    }

private:
    QProcess processo_;
    bool conectado_ = false;
};

} // namespace dolvero::test
