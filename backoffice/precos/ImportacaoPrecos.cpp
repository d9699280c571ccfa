/*
 * Runs the statements of a script already read, kind by kind, in one transaction, and gathers
 * those that were not applied. importa wraps each try: it starts the transaction, lets aplica run
 * the statements and commits. When aplica finds the try lost to another writer, it rolls back and
 * throws, and the whole try runs again. linhasDoLog turns the resulting list into the text of the
 * log.
 */
#include "backoffice/precos/ImportacaoPrecos.h"

#include "backoffice/dados/TDatacliente.h"
#include "common/dados/RepeteTransacao.h"
#include "common/janelas/HandlerGuard.h"

#include <algorithm>
#include <chrono>

namespace dolvero::retaguarda {

ImportacaoPrecos::ImportacaoPrecos(TDatacliente &dm)
    : dm_(dm)
    , IBTImportacao(dm.IBDolvero, QStringLiteral("IBTImportacao"), fb::TransactionOptions::readWrite(), false)
{
    for (FormaScript forma : ordemDeAplicacao()) {
        const ComandoScript &comando = comandoScript(forma);
        // One statement per kind, reused for all its lines. The map only points to them;
        // donoDosComandos_ owns them and, being declared last, is destroyed before the transaction
        // they use.
        comandos_[forma] = new Consulta(dm.IBDolvero, IBTImportacao, QStringLiteral("UPDATEORINSERT_") + comando.tabela,
                                        comando.comandoComParametros(), {}, {}, &donoDosComandos_);
    }
}

std::vector<ErroImportacao> ImportacaoPrecos::aplica(const ScriptLido &script)
{
    // Built anew in each try, so a repeated one doesn't report its errors twice.
    std::vector<ErroImportacao> erros;
    for (const LinhaRecusada &recusada : script.recusadas)
        erros.push_back({recusada.linha, recusada.motivo, recusada.texto});

    const int total = int(script.comandos.size());
    int feitos = 0;
    for (FormaScript forma : ordemDeAplicacao()) {
        Consulta &statement = *comandos_.at(forma);
        const ComandoScript &comando = comandoScript(forma);
        for (const ComandoLido &lido : script.comandos) {
            if (lido.forma != forma)
                continue;
            const auto inicio = std::chrono::steady_clock::now();
            try {
                // Values and columns are paired by position, so `valores` needs at least one value
                // per column.
                for (std::size_t i = 0; i < comando.colunas.size(); ++i)
                    statement.parametro(comando.colunas[i].nome, lido.valores[i]);
                statement.executa();
            } catch (const std::exception &erro) {
                // A try lost to another writer is run again whole; any other
                // refusal undid this statement alone.
                if (repeticao::outraTentativa()
                    && repeticao::tentativaPerdida(erro, std::chrono::steady_clock::now() - inicio,
                                                   IBTImportacao.opcoes())) {
                    // Rolled back before the throw, so the next try starts with nothing of this
                    // one applied. When no further try is left, the error is reported like any
                    // refusal.
                    IBTImportacao.desfaz();
                    throw TentativaPerdida();
                }
                erros.push_back({lido.linha, exceptionText(erro), lido.texto});
            }
            ++feitos;
            if (progresso)
                progresso(feitos, total);
        }
    }
    // The refused lines came first and the rest by kind, so the list is put back in file order: 9,
    // 4 becomes 4, 9.
    std::stable_sort(erros.begin(), erros.end(),
                     [](const ErroImportacao &a, const ErroImportacao &b) { return a.linha < b.linha; });
    return erros;
}

std::optional<std::vector<ErroImportacao>> ImportacaoPrecos::importa(const ScriptLido &script)
{
    return RepeteTransacao([&]() -> std::optional<std::vector<ErroImportacao>> {
        TransacaoExplicita transacao = IBTImportacao.inicia();
        std::vector<ErroImportacao> erros = aplica(script);
        // Any of the statements would do here, as they share the transaction.
        if (!dm_.FinalizarTransacao(*comandos_.begin()->second, true, false))
            return std::nullopt;
        return erros;
    });
}

namespace {

// A text of several lines (the database's texts often are, and a quoted
// value may be) as lines of the log, the first after its caption.
QStringList comLegenda(const QString &legenda, const QString &texto)
{
    QString normalizado = texto;
    // The pair goes first; otherwise "\r\n" would become two line breaks and leave an empty line
    // in the log.
    normalizado.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linhas = normalizado.split(QLatin1Char('\n'));
    // split gives at least one element even for an empty text, so first() is valid and the caption
    // stands alone.
    linhas.first().prepend(legenda);
    return linhas;
}

} // namespace

QStringList ImportacaoPrecos::linhasDoLog(const std::vector<ErroImportacao> &erros)
{
    QStringList linhas;
    for (const ErroImportacao &erro : erros)
        linhas << comLegenda(QStringLiteral("ERRO: "), erro.erro) << comLegenda(QStringLiteral("SQL: "), erro.sql)
               << QString();
    linhas << QStringLiteral("PRESSIONE ESC PARA SAIR!!!");
    return linhas;
}

} // namespace dolvero::retaguarda
