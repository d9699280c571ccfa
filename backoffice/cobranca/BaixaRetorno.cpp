/*
 * Applies a bank's return file to the database and then files it away in the Baixados subfolder.
 * Both entry points parse the whole file first, run their database work in a single transaction,
 * commit, and move the file last, so an exception before the commit leaves the file in place. Each
 * charge goes through the stored procedure PROC_RETORNOCOBRANCA, whose message becomes a line of
 * the report. The direct debit path also maintains customer registrations and writes an answer
 * file for customers it could not find. Failures to move or rename files after the commit are
 * returned in falhaMovimento instead of thrown.
 */
#include "backoffice/cobranca/BaixaRetorno.h"

#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/GeracaoCobranca.h"
#include "backoffice/cobranca/RespostaCadastro.h"
#include "backoffice/cobranca/RetornoCnab240.h"
#include "backoffice/cobranca/RetornoDebito.h"
#include "common/fb/Attachment.h"
#include "common/fb/Statement.h"
#include "common/fb/Transaction.h"
#include "common/fb/Value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>
#include <optional>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace dolvero::retaguarda {

// Prepares the procedure call once so that a loop over many charges only binds and fetches. The
// eleven placeholders are positional and must stay in step with the bind list in operator().
ChamadaRetorno::ChamadaRetorno(fb::Attachment &conexao, fb::Transaction &tra)
    : chamada_(std::make_unique<fb::Statement>(conexao.prepare(
          tra, QStringLiteral("SELECT MENSAGEM FROM PROC_RETORNOCOBRANCA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))))
{
}

ChamadaRetorno::~ChamadaRetorno() = default;

QString ChamadaRetorno::operator()(fb::Transaction &tra, const BaixaCobranca &b)
{
    // The amount paid goes in twice, as a value and as text with two decimals, because the
    // procedure takes both. The last argument turns the automatic debit flag into Y or N.
    chamada_->bind({std::int64_t(b.banco), b.conta, b.boleto, fb::toValue(b.valorOriginal), fb::toValue(b.valorPago),
                    b.valorPago.format(2), b.dataPagamento, b.vencimento, std::int64_t(b.centroCusto), b.operador,
                    QString(b.debitoAutomatico ? QStringLiteral("Y") : QStringLiteral("N"))});
    // Fetching the row is what yields the message; no row or a null message gives an empty string.
    const std::optional<fb::Row> linha = chamada_->fetchOne(tra);
    return linha ? fb::toText((*linha)[0]).value_or(QString()) : QString();
}

// For a single charge: it prepares the statement anew at each call, so loops keep one
// ChamadaRetorno instead.
QString ProcRetorno(fb::Attachment &conexao, fb::Transaction &tra, const BaixaCobranca &b)
{
    return ChamadaRetorno(conexao, tra)(tra, b);
}

// Returns the new path, or an empty string with the reason in falha. On success falha is not
// touched, so the caller must pass it in empty to tell the outcomes apart. A file /r/a.ret ends up
// as /r/Baixados/a.ret.
QString MoveParaBaixados(const QString &arquivo, QString &falha)
{
    const QFileInfo info(arquivo);
    QDir pasta = info.absoluteDir();
    if (!pasta.mkpath(QStringLiteral("Baixados"))) {
        falha = QStringLiteral("Não foi possível criar a pasta %1!!!")
                    .arg(QDir::toNativeSeparators(pasta.filePath(QStringLiteral("Baixados"))));
        return QString();
    }
    const QString destino = pasta.filePath(QStringLiteral("Baixados/") + info.fileName());
    // A hard link fails when the name is taken, so nothing there is replaced.
    const QByteArray de = QFile::encodeName(info.absoluteFilePath());
    const QByteArray para = QFile::encodeName(destino);
    if (::link(de.constData(), para.constData()) != 0) {
        // errno is copied at once, since the Qt calls that build the message may change it.
        const int erro = errno;
        falha = erro == EEXIST
                    ? QStringLiteral("O arquivo %1 já existe na pasta Baixados: o arquivo de retorno não foi movido!!!")
                          .arg(info.fileName())
                    : QStringLiteral("Não foi possível mover o arquivo de retorno para %1: %2!!!")
                          .arg(QDir::toNativeSeparators(destino), QString::fromLocal8Bit(std::strerror(erro)));
        return QString();
    }
    // Between link and unlink the file has both names. If the old name cannot be removed, the new
    // one is taken away again, so the file stays only where it was.
    if (::unlink(de.constData()) != 0) {
        const int erro = errno;
        ::unlink(para.constData());
        falha = QStringLiteral("Não foi possível mover o arquivo de retorno para %1: %2!!!")
                    .arg(QDir::toNativeSeparators(destino), QString::fromLocal8Bit(std::strerror(erro)));
        return QString();
    }
    return destino;
}

namespace {

// The settlement of a charge of the account: paid on the day, as much as
// the bank says.
BaixaCobranca baixaDaConta(const ContaRetorno &conta, const QString &boleto, const Money &valorOriginal,
                           const Money &valorPago, const QDate &pagamento, const QString &vencimento)
{
    // debitoAutomatico is left at its default here; the direct debit path sets it afterwards.
    BaixaCobranca b;
    b.banco = conta.codigoBoleto;
    b.conta = conta.contaCorrente;
    b.boleto = boleto;
    b.valorOriginal = valorOriginal;
    b.valorPago = valorPago;
    b.dataPagamento = pagamento;
    b.vencimento = vencimento;
    b.centroCusto = conta.centroCusto;
    b.operador = conta.operador;
    return b;
}

// Throws if the file cannot be opened. Both callers read before they start a transaction, so
// nothing has been changed by then.
QByteArray leArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivoRetorno(0, QString(),
                                 QStringLiteral("Não foi possível abrir o arquivo de retorno %1!!!")
                                     .arg(QDir::toNativeSeparators(arquivo)));
    return f.readAll();
}

// The customer's code and name, none when there is no such customer.
std::optional<QString> nomeCliente(fb::Attachment &conexao, fb::Transaction &tra, int cliente)
{
    const auto linhas = conexao.query(tra, QStringLiteral("SELECT NOME FROM CLIENTES WHERE CODIGO = ?"),
                                      {std::int64_t(cliente)});
    if (linhas.empty())
        return std::nullopt;
    return QStringLiteral("%1 - %2").arg(cliente).arg(fb::toText(linhas.front()[0]).value_or(QString()));
}

} // namespace

// A file without pairs opens no transaction but is still moved to Baixados, with a one-line
// report.
ResultadoBaixa BaixaRetornoCnab240(fb::Attachment &conexao, const ContaRetorno &conta, const QString &arquivo,
                                   const AvancoBaixa &avanca)
{
    const RetornoCnab240 retorno = LeRetornoCnab240(leArquivo(arquivo));

    ResultadoBaixa resultado;
    if (retorno.pares == 0) {
        resultado.relatorio << QStringLiteral("Nenhum Pagamento encontrado no arquivo de retorno");
    } else {
        resultado.relatorio << QStringLiteral("Retorno Automático de Pagamentos              Banco: %1")
                                   .arg(conta.codigoBoleto)
                            << QString();
        fb::Transaction tra(conexao);
        ChamadaRetorno chama(conexao, tra);
        int feitos = 0;
        for (const PagamentoBoleto &p : retorno.pagamentos) {
            resultado.relatorio << chama(tra, baixaDaConta(conta, p.boleto(conta.codigoBoleto), p.valorOriginal,
                                                           p.valorPago, p.dataPagamento,
                                                           TextoVencimento(p.vencimento)));
            // The callback is optional, and feitos advances only when there is one. With 3
            // payments it receives 1, 2 and 3, each with the total 3.
            if (avanca)
                avanca(++feitos, int(retorno.pagamentos.size()));
        }
        tra.commit();
        resultado.relatorio << QString() << QStringLiteral("Total de Registros: %1").arg(retorno.pares);
    }
    resultado.movidoPara = MoveParaBaixados(arquivo, resultado.falhaMovimento);
    return resultado;
}

ResultadoBaixa BaixaRetornoDebito(fb::Attachment &conexao, const ContaCobranca &debito, const ContaRetorno &conta,
                                  const QString &arquivo, const AvancoBaixa &avanca)
{
    const RetornoDebito retorno = LeRetornoDebito(leArquivo(arquivo));

    ResultadoBaixa resultado;
    // Two records are never counted as content: a file with 2 has nothing to process, and one with
    // 10 reports a total of 8 at the end.
    if (retorno.registros <= 2) {
        resultado.relatorio << QStringLiteral("Nenhum registro encontrado no arquivo de retorno");
        resultado.movidoPara = MoveParaBaixados(arquivo, resultado.falhaMovimento);
        return resultado;
    }
    resultado.relatorio << QStringLiteral("Retorno de Cadastramento e Pagamentos em Débito Automático - Banco: %1")
                               .arg(conta.codigoBoleto)
                        << QString();
    const std::int64_t banco = conta.codigoBoleto;
    fb::Transaction tra(conexao);
    ChamadaRetorno chama(conexao, tra);
    std::vector<RegistroB> desconhecidos;
    int feitos = 0;
    // Records are handled in file order within the same transaction, so a removal followed by an
    // inclusion of the same customer leaves the customer registered.
    for (const auto &lido : retorno.lidos) {
        if (const auto *b = std::get_if<RegistroB>(&lido)) {
            // A record without a customer code and one whose code is not in CLIENTES are treated
            // alike: both are reported and kept for the answer file.
            const std::optional<QString> cliente =
                b->cliente ? nomeCliente(conexao, tra, *b->cliente) : std::nullopt;
            if (!cliente) {
                desconhecidos.push_back(*b);
                resultado.relatorio << QStringLiteral("Identificação do cliente não localizada: ") +
                                           b->identificacao.trimmed();
            } else if (b->exclusao()) {
                conexao.execute(tra, QStringLiteral("DELETE FROM DEBITOAUTOMATICO WHERE BANCODEBITO = ? AND CLIENTE = ?"),
                                {banco, std::int64_t(*b->cliente)});
                resultado.relatorio << QStringLiteral("Exclusão de Débito Automático: ") + *cliente;
            } else {
                // RDB$DATABASE has exactly one row, so the SELECT inserts one registration or
                // none. A customer already registered at this bank keeps the stored agency and
                // account, which is why bank and customer are bound a second time for the NOT
                // EXISTS test.
                conexao.execute(tra,
                                QStringLiteral("INSERT INTO DEBITOAUTOMATICO (CLIENTE, BANCODEBITO, AGENCIADEBITO, "
                                               "CONTADEBITO, DATAINCLUSAO) SELECT ?, ?, ?, ?, ? FROM RDB$DATABASE "
                                               "WHERE NOT EXISTS (SELECT 1 FROM DEBITOAUTOMATICO D "
                                               "WHERE D.BANCODEBITO = ? AND D.CLIENTE = ?)"),
                                {std::int64_t(*b->cliente), banco, b->agencia, b->conta, b->dataOpcao, banco,
                                 std::int64_t(*b->cliente)});
                resultado.relatorio << QStringLiteral("Inclusão de Débito Automático: ") + *cliente;
            }
        } else {
            const RegistroF &f = std::get<RegistroF>(lido);
            if (f.debitado()) {
                // The record supplies one amount and one date, so f.valor serves as original and
                // paid value, and f.dataDebito as payment day and due date.
                BaixaCobranca baixa = baixaDaConta(conta, f.boleto(conta.codigoBoleto), f.valor, f.valor,
                                                   f.dataDebito, TextoVencimento(f.dataDebito));
                baixa.debitoAutomatico = true;
                resultado.relatorio << chama(tra, baixa);
            } else {
                // A debit that was not made changes nothing in the database; it only adds the
                // customer and the text of the return code to the report.
                resultado.relatorio << nomeCliente(conexao, tra, f.cliente).value_or(QStringLiteral(" - ")) +
                                           QStringLiteral(" - ") + TextoCodigoRetorno(f.codigoRetorno);
            }
        }
        if (avanca)
            avanca(++feitos, int(retorno.lidos.size()));
    }

    // The answer to unknown customers: written before the commit under a
    // temporary name, named after it.
    std::unique_ptr<QTemporaryFile> resposta;
    QString nomeResposta;
    if (!desconhecidos.empty()) {
        const auto padrao =
            conexao.query(tra, QStringLiteral("SELECT RAZAOSOCIAL, CURRENT_DATE AS DATA FROM PADRAO"));
        const QString razaoSocial =
            padrao.empty() ? QString() : padrao.front().text(QStringLiteral("RAZAOSOCIAL")).value_or(QString());
        // The database server's date is preferred to this computer's, which is used only when
        // PADRAO has no row.
        const QDate data =
            padrao.empty() ? QDate::currentDate() : padrao.front().date(QStringLiteral("DATA")).value_or(QDate());
        const int nsa = NsaSeguinte(debito.debito);
        const QByteArray conteudo = MontaRespostaCadastro(debito.debito, razaoSocial, data, desconhecidos);
        nomeResposta = NomeArquivoRemessa(debito.debito, nsa);
        const QFileInfo destino(nomeResposta);
        // Throwing here, before the commit, also abandons the settlements and registrations
        // already executed in the loop.
        if (debito.debito.diretorio.trimmed().isEmpty() || !destino.absoluteDir().exists())
            throw ErroRemessa(
                QStringLiteral("O diretório para geração do arquivo não foi configurada ou é inválida!!!"));
        // The temporary file is created in the destination folder so that the later rename stays
        // within one file system. If an exception follows, its destructor removes it.
        resposta = std::make_unique<QTemporaryFile>(destino.absoluteDir().filePath(QStringLiteral(".resposta-XXXXXX")));
        if (!resposta->open() || resposta->write(conteudo) != conteudo.size() || !resposta->flush())
            throw ErroRemessa(QStringLiteral("Não foi possível gravar o arquivo %1: %2!!!")
                                  .arg(nomeResposta, resposta->errorString()));
        resposta->close();
        // The number advances only if the stored one still equals the one loaded in debito, with
        // null counted as 0. If debito holds 41 and another computer has already stored 42, no row
        // matches and the whole run is abandoned.
        const std::optional<fb::Row> contado = conexao.execute(
            tra,
            QStringLiteral("UPDATE BANCOS SET DEBAUTNUMEROREMESSA = ? WHERE CODIGO = ? AND CONTACORRENTE = ? "
                           "AND COALESCE(DEBAUTNUMEROREMESSA, 0) = ? RETURNING CODIGO"),
            {std::int64_t(nsa), std::int64_t(debito.codigo), debito.contaCorrente,
             std::int64_t(debito.debito.numeroRemessa)});
        // Firebird can answer an UPDATE with RETURNING that matched nothing with a row of nulls,
        // so a missing row and a null CODIGO both mean that no update took place.
        if (!contado || contado->isNull(QStringLiteral("CODIGO")))
            throw ErroRemessa(QStringLiteral("A remessa %1 já foi gerada por outro computador!!!").arg(nsa));
    }
    tra.commit();
    resultado.relatorio << QString()
                        << QStringLiteral("Total de Registros: %1").arg(retorno.registros - 2);
    if (resposta) {
        const QByteArray de = QFile::encodeName(resposta->fileName());
        const QByteArray para = QFile::encodeName(nomeResposta);
        // After a successful rename the temporary name no longer exists, so automatic removal is
        // switched off.
        if (std::rename(de.constData(), para.constData()) == 0)
            resposta->setAutoRemove(false);
        else
            resultado.falhaMovimento = QStringLiteral("Não foi possível gravar o arquivo %1!!!").arg(nomeResposta);
    }
    // A separate variable keeps a rename failure already in falhaMovimento from being overwritten;
    // when both steps fail, the messages are joined by a line break.
    QString falha;
    resultado.movidoPara = MoveParaBaixados(arquivo, falha);
    if (!falha.isEmpty())
        resultado.falhaMovimento = resultado.falhaMovimento.isEmpty() ? falha : resultado.falhaMovimento + u'\n' + falha;
    return resultado;
}

} // namespace dolvero::retaguarda
