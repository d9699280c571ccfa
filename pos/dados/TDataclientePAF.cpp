// The data module's PAF movement file: the day's totals collected from the
// fiscal printer, its Z reduction, and the file of the period's movement
// (pos/fiscal/MovimentacaoPAF.h). Part of the fiscal module: reached only
// when the printer asks for its Z reduction.

#include "pos/dados/TDatacliente.h"

#include "common/configuracao/GravaArquivo.h"
#include "pos/dialogos/TFrmNonStop.h"
#include "pos/fiscal/ArquivosIdentificacao.h"
#include "pos/fiscal/AssinaturaEAD.h"
#include "pos/fiscal/CriptografiaKelmo.h"
#include "pos/fiscal/DadosDesenvolvedor.h"
#include "pos/fiscal/MovimentacaoPAF.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScopeGuard>

#include <functional>
#include <optional>

namespace dolvero::pos {

namespace {

// The developer's data of DADOSKELMO.CRY, or the message that refuses it.
std::optional<DesenvolvedorPAF> lePAFDadosKelmo(const QString &pasta, QString &falha)
{
    // Hands back the seven decrypted lines of the auxiliary file, or nullopt with the reason in
    // falha. The missing file has its own message; a file that can't be read and one with a blank
    // value share the second.
    const QString caminho = QDir(pasta).filePath(ArquivoDadosKelmo);
    if (!QFile::exists(caminho)) {
        falha = QStringLiteral("Falha ao gerar o arquivo de movimentação!!!\r\nArquivo Auxiliar não encontrado!!!");
        return std::nullopt;
    }
    // Set before the reading, so that both early returns below already carry the message; it is
    // cleared once the seven values are in hand.
    falha = QStringLiteral("Arquivo Auxiliar com criptografia inválida!!!");
    QStringList linhas;
    try {
        linhas = TDatacliente::ExtraiTextoArquivo(caminho);
    } catch (const std::exception &) {
        return std::nullopt;
    }
    QStringList valores;
    for (int i = 0; i < 7; ++i) {
        // A file of fewer than seven lines gives an empty value here and is refused like a blank
        // line, without reading past the end of the list. Lines after the seventh are ignored.
        const QString valor = i < linhas.size() ? CriptografiaKelmo(linhas.at(i), false).trimmed() : QString();
        if (valor.isEmpty())
            return std::nullopt;
        valores << valor;
    }
    falha.clear();
    // The values go in by position: the order of the lines in the file has to match the order of
    // the fields of DesenvolvedorPAF.
    return DesenvolvedorPAF{valores.at(0), valores.at(1), valores.at(2), valores.at(3),
                            valores.at(4), valores.at(5), valores.at(6)};
}

} // namespace

// Runs up to three steps in a fixed order: collect, Z reduction, file. The collect has to come
// first, since it stores the printer's counters plus one, as the reduction still to be issued will
// have them. An exception in one step skips those after it.
void TDatacliente::GeraMovimentacaoPAF(const QString &numeroSerie, bool coleta, QString &nomeArquivo, bool imprimeZ,
                                       const QString &pasta, const QDate &dataArquivo, bool gera,
                                       const QDate &dataInicial, const QDate &dataFinal)
{
    // The caller finds the name empty when the developer's data is refused, when gera is false and
    // when the writing throws.
    nomeArquivo.clear();

    // The developer's data, checked before anything is collected or written.
    QString falha;
    const std::optional<DesenvolvedorPAF> desenvolvedor = lePAFDadosKelmo(pastaPrograma(), falha);
    if (!desenvolvedor) {
        MensagemErro(falha);
        return;
    }

    if (coleta) {
        AguardaImpressao(QStringLiteral("Aguarde... Coletando dados!!!"), 1000);
        // The guard takes the waiting message down even when the collect throws.
        const auto fimColeta = qScopeGuard([this] { FimImpressao(); });
        ColetaMovimentacaoPAF(numeroSerie);
    }

    if (imprimeZ) {
        AguardaImpressao(QStringLiteral("Aguarde... Imprimindo a Redução Z!!!"), 1);
        // Retrying is turned back on and the message taken down on both ways out, so a reduction
        // that throws doesn't leave the printer with retries off for the commands that follow.
        const auto fimZ = qScopeGuard([this] {
            ECF->setRetentar(true);
            FimImpressao();
        });
        ECF->setRetentar(false);
        ECF->ReducaoZ(QDateTime::currentDateTime());
    }
    QCoreApplication::processEvents();

    if (gera)
        nomeArquivo = GravaArquivoPAF(numeroSerie, pasta, dataArquivo, dataInicial, dataFinal, *desenvolvedor);
}

// Stores the day's figures in two tables: one PAFMOV3 row per totaliser and one PAFMOV2 row for
// the reduction. Both are looked up by movement date and serial number before an insert, so a
// second collect of the same day adds just what is absent.
void TDatacliente::ColetaMovimentacaoPAF(const QString &numeroSerie)
{
    const QDate movimento = ECF->dataMovimento();
    const Money vendaBruta = ECF->vendaBruta();
    const Money grandeTotal = ECF->grandeTotal();
    // The counters are moved on by one, to the document about to be issued: a CRZ read as "0041"
    // converts to 41 and is stored as 42. Text that isn't a number converts to 0 and so gives 1.
    const std::int64_t crz = ECF->numeroCRZ().trimmed().toLongLong() + 1;
    const std::int64_t coo = ECF->numeroCOO().trimmed().toLongLong() + 1;

    PAFMOV2.fecha();
    PAFMOV2.parametro(QStringLiteral("DATAMOVIMENTO"), movimento);
    PAFMOV2.parametro(QStringLiteral("NUMEROSERIE"), numeroSerie);
    PAFMOV2.abre();
    // Kept now and used after the totalisers, because PAFMOV2 is inserted last. It guards that row
    // alone: the totalisers are checked one by one whether it is true or false.
    const bool temR2 = !PAFMOV2.vazia();

    // A totaliser's row is written once: the first collect of the day keeps it.
    const auto totalizador = [&](const QString &codigo, const QString &tipo, Money aliquota, Money valor) {
        // The query is closed before its parameters change and opened again, so that the emptiness
        // test below is about this totaliser and not the one before it.
        PAFMOV3.fecha();
        PAFMOV3.parametro(QStringLiteral("DATAMOVIMENTO"), movimento);
        PAFMOV3.parametro(QStringLiteral("NUMEROSERIE"), numeroSerie);
        PAFMOV3.parametro(QStringLiteral("TOTALIZADOR"), codigo);
        PAFMOV3.abre();
        if (PAFMOV3.vazia()) {
            PAFMOV3.insere();
            PAFMOV3.setCampo(QStringLiteral("DATAMOVIMENTO"), movimento);
            PAFMOV3.setCampo(QStringLiteral("NUMEROSERIEECF"), numeroSerie);
            PAFMOV3.setCampo(QStringLiteral("TOTALIZADORPARCIAL"), codigo);
            // The same crz goes on the PAFMOV2 row, so both tables carry one reduction number for
            // the day.
            PAFMOV3.setCampo(QStringLiteral("CRZ"), crz);
            PAFMOV3.setCampo(QStringLiteral("TIPOTOTALIZADOR"), tipo);
            PAFMOV3.setCampo(QStringLiteral("ALIQUOTA"), fb::toValue(aliquota));
            PAFMOV3.setCampo(QStringLiteral("VALORACUMULADO"), fb::toValue(valor));
            PAFMOV3.grava();
        }
        PAFMOV3.fecha();
    };
    for (const AliquotaECF &aliquota : ECF->aliquotas()) {
        // For a code that holds 1800 from its fourth character on, taxa is 1800 * 100 = 180000
        // raw, which is a rate of 18.00.
        const QString codigo = CodigoTotalizadorPAF(aliquota.indice, aliquota.tipo, aliquota.aliquota.format(2));
        // The rate as the code holds it: its characters from the fourth on, in hundredths.
        const Money taxa = Money::fromRaw(codigo.mid(3).toLongLong() * 100);
        totalizador(codigo, QString(aliquota.tipo), taxa, aliquota.total);
    }
    // These totalisers have no rate, so zero is stored for it. Their rows are written even when
    // the total is zero.
    totalizador(QStringLiteral("F01"), QStringLiteral("F"), Money(), ECF->totalSubstituicaoTributaria());
    totalizador(QStringLiteral("I01"), QStringLiteral("I"), Money(), ECF->totalIsencao());
    totalizador(QStringLiteral("N01"), QStringLiteral("N"), Money(), ECF->totalNaoTributado());
    totalizador(QStringLiteral("DT"), QStringLiteral("D"), Money(), ECF->totalDescontos());
    totalizador(QStringLiteral("AT"), QStringLiteral("A"), Money(), ECF->totalAcrescimos());
    totalizador(QStringLiteral("Can-T"), QStringLiteral("C"), Money(), ECF->totalCancelamentos());
    totalizador(QStringLiteral("OPNF"), QStringLiteral("X"), Money(), ECF->totalNaoFiscal());

    // The date and time of issue come from the printer's clock, not the computer's. They are
    // stored apart from the movement date, which can be an earlier day when the reduction is
    // issued after midnight.
    const QDateTime relogio = ECF->dataHora();
    if (!temR2) {
        PAFMOV2.insere();
        PAFMOV2.setCampo(QStringLiteral("DATAMOVIMENTO"), movimento);
        PAFMOV2.setCampo(QStringLiteral("NUMEROSERIEECF"), numeroSerie);
        PAFMOV2.setCampo(QStringLiteral("DATAEMISSAO"), relogio.date());
        PAFMOV2.setCampo(QStringLiteral("HORAEMISSAO"), relogio.time());
        PAFMOV2.setCampo(QStringLiteral("CRZ"), crz);
        PAFMOV2.setCampo(QStringLiteral("COO"), coo);
        PAFMOV2.setCampo(QStringLiteral("VENDABRUTA"), fb::toValue(vendaBruta));
        PAFMOV2.setCampo(QStringLiteral("TOTALIZADORGERAL"), fb::toValue(grandeTotal));
        PAFMOV2.grava();
    }
    PAFMOV2.fecha();
}

// Builds the whole file in memory, R01 first, then the records of the passos table, then the
// signature, and writes it in one go at the end. Returns the path written; a folder that can't be
// made or a file that can't be written throws.
QString TDatacliente::GravaArquivoPAF(const QString &numeroSerie, const QString &pasta, const QDate &dataArquivo,
                                      const QDate &dataInicial, const QDate &dataFinal,
                                      const DesenvolvedorPAF &desenvolvedor)
{
    // The progress window: one already open is used, else one is opened
    // here and closed on every way out.
    QPointer<TFrmNonStop> progresso = TFrmNonStop::aberta();
    // Set just when the window is opened here, so the guard below leaves a window that was already
    // open alone. Both are QPointers, which turn null if the window is destroyed while events are
    // processed.
    QPointer<TFrmNonStop> aberta;
    if (!progresso) {
        aberta = new TFrmNonStop(*janelaAguarde_);
        aberta->show();
        progresso = aberta;
    }
    const auto fecha = qScopeGuard([&aberta] {
        if (aberta)
            aberta->close();
    });
    const auto estado = [&progresso](const QString &texto, int maximo) {
        if (!progresso)
            return;
        progresso->Label2->setText(texto);
        // A QProgressBar with a range of 0 to 0 shows a busy animation, so a select without rows
        // gets a range of 0 to 1 instead.
        progresso->Gauge1->setRange(0, std::max(maximo, 1));
        progresso->Gauge1->setValue(0);
    };
    const auto avanca = [&progresso] {
        if (progresso)
            progresso->Gauge1->setValue(progresso->Gauge1->value() + 1);
        // Lets the window repaint after each line. Events handled here may also destroy the
        // window, which is why the lambdas test the pointer each time.
        QCoreApplication::processEvents();
    };
    if (progresso)
        progresso->Label1->setText(QStringLiteral("Aguarde... Gerando Arquivo de Movimentação."));
    estado(QStringLiteral("Gerando dados do ECF..."), 1);

    // Every select of the file reads through QEXEC.
    const auto le = [this](int registro, const QStringList &where, const QString &ordem,
                           const std::vector<std::pair<QString, fb::Value>> &parametros) {
        // QEXEC is shared, so it is closed before the new text goes in and again on both ways out.
        // The rows are copied to a vector, which leaves the query free for the next select while
        // they are being formatted.
        QEXEC.fecha();
        QEXEC.setSql(SelecaoMovimentacaoPAF(registro));
        QEXEC.setWhere(where);
        QEXEC.setOrdem(ordem);
        for (const auto &[nome, valor] : parametros)
            QEXEC.parametro(nome, valor);
        std::vector<fb::Row> linhas;
        try {
            QEXEC.percorre([&linhas](const fb::Row &linha) { linhas.push_back(linha); });
        } catch (...) {
            QEXEC.fecha();
            throw;
        }
        QEXEC.fecha();
        return linhas;
    };

    const std::vector<fb::Row> r1 = le(1, {QStringLiteral("WHERE NUMEROSERIEECF = :NUMEROSERIE")}, {},
                                       {{QStringLiteral("NUMEROSERIE"), numeroSerie}});
    // Points into r1, so r1 has to stay alive and unchanged while the pointer is used. It is null
    // for a printer without an R1 row, and the header and R01 are still built from it.
    const fb::Row *linhaR1 = r1.empty() ? nullptr : &r1.front();

    const QString destino = pasta.isEmpty() ? QDir(pastaPrograma()).filePath(QStringLiteral("PAF")) : pasta;
    // mkpath also makes the missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(destino))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta %1").arg(destino).toStdString());
    const CabecalhoPAF cabecalho(numeroSerie, linhaR1);
    const QString nome = NomeArquivoPAF(destino, cabecalho.cadastroNacional, numeroSerie, dataArquivo);

    QByteArray conteudo;
    // Lines are stored as Latin-1, one byte per character, and end in CR LF. A character outside
    // Latin-1 doesn't come through intact.
    const auto escreve = [&conteudo](const QString &linha) { conteudo += linha.toLatin1() + "\r\n"; };
    escreve(RegistroR01(cabecalho, linhaR1, desenvolvedor, dataInicial, dataFinal));
    avanca();

    // BETWEEN takes in both end dates. The two pieces form one clause, so the one that starts with
    // WHERE has to stay first.
    const QStringList periodo{QStringLiteral("WHERE (DATAMOVIMENTO BETWEEN :DATAINICIAL AND :DATAFINAL)"),
                              QStringLiteral("AND (NUMEROSERIEECF = :NUMEROSERIE)")};
    const std::vector<std::pair<QString, fb::Value>> parametros{{QStringLiteral("DATAINICIAL"), dataInicial},
                                                                {QStringLiteral("DATAFINAL"), dataFinal},
                                                                {QStringLiteral("NUMEROSERIE"), numeroSerie}};
    struct Passo
    {
        int registro;
        const char *texto;
        const char *ordem;
        // The formatter of one row. R01 is not in the table because its function takes other
        // arguments and it is written even without a row.
        QString (*linha)(const CabecalhoPAF &, const fb::Row &);
        bool soPrimeira;
    };
    // The order of these entries is the order of the records in the file.
    const Passo passos[] = {
        {2, "Gerando dados da Redução Z...", "ORDER BY DATAMOVIMENTO, INDICE", RegistroR02, true},
        {3, "Gerando dados dos Totalizadores...", "ORDER BY DATAMOVIMENTO, INDICE", RegistroR03, false},
        {4, "Gerando dados dos Cupons...", "ORDER BY DATAMOVIMENTO, COO, INDICE", RegistroR04, false},
        {5, "Gerando dados dos Produtos...", "ORDER BY DATAMOVIMENTO, COO, NUMEROITEM, INDICE", RegistroR05, false},
        {6, "Gerando dados Não-Fiscais...", "ORDER BY DATAMOVIMENTO, COO, INDICE", RegistroR06, false},
        {7, "Gerando dados das Formas de Pagto...", "ORDER BY DATAMOVIMENTO, COO, INDICE", RegistroR07, false},
    };
    // Rows of equal order keys come in the order they were written (INDICE).
    for (const Passo &passo : passos) {
        const std::vector<fb::Row> linhas = le(passo.registro, periodo, QString::fromLatin1(passo.ordem), parametros);
        estado(QString::fromUtf8(passo.texto), int(linhas.size()));
        for (const fb::Row &linha : linhas) {
            escreve(passo.linha(cabecalho, linha));
            avanca();
            // The table holds one Z reduction per day and printer: the first is the period's.
            if (passo.soPrimeira)
                break;
        }
    }

    // The file with its signature line, replaced whole: a failure leaves the
    // last good file as it was.
    const QByteArray assinado = conteudo + RegistroEAD(conteudo, DadosDesenvolvedor::chavePrivada());
    QString erro;
    if (!gravaArquivoInteiro(nome, assinado, &erro))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, erro).toStdString());
    QCoreApplication::processEvents();
    return nome;
}

} // namespace dolvero::pos
