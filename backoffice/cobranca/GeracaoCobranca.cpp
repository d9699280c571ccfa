/*
 * Carries out a charging run against the database: it reads the account, selects the customers,
 * charges each one through a stored procedure, completes the slips and writes the debit
 * remittance. The ContaCobranca read first is handed to each later step, so they work from the
 * account as it was at that moment. Each database step opens and commits its own transaction, so a
 * later failure does not undo the steps before it. MontaBoletos and GravaRemessaDebito meet in
 * AUXCOBRANCAS: the first rewrites the BOLETO values that the second reads, so their order decides
 * which ones reach GeraRemessa.
 */
#include "backoffice/cobranca/GeracaoCobranca.h"

#include "backoffice/cobranca/ErrosCobranca.h"
#include "backoffice/cobranca/MontaBoleto.h"
#include "common/fb/Attachment.h"
#include "common/fb/Transaction.h"
#include "common/fb/Value.h"
#include "common/texto/TextLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace dolvero::retaguarda {

namespace {

// A null column becomes an empty text, so callers cannot tell the two apart. A null LAYOUTBANCO,
// for instance, simply matches no layout and MontaBoletos does nothing.
QString texto(const fb::Row &row, const char *coluna)
{
    return row.text(QString::fromLatin1(coluna)).value_or(QString());
}

// The default stands in for null only; a stored zero is returned as zero.
int inteiro(const fb::Row &row, const char *coluna, int padrao = 0)
{
    return int(row.integer(QString::fromLatin1(coluna)).value_or(padrao));
}

// Null counts as zero, which makes MontaBoleto treat a row without VALORTOTAL as one that needs no
// slip.
Money dinheiro(const fb::Row &row, const char *coluna)
{
    return row.money(QString::fromLatin1(coluna)).value_or(Money());
}

// Used by the writing transactions as well as the reading ones; the only option it changes is
// wait.
fb::TransactionOptions leituraConsistente()
{
    fb::TransactionOptions opcoes;
    opcoes.wait = true;
    return opcoes;
}

// The identity PROC_GERACOBRANCA gave the charge of a slip number.
QString identidadeCobranca(const ContaCobranca &conta, bool debito, const QString &numeroBoleto)
{
    // The identity ends in the letter "B" and six digits, so the letter is the seventh character
    // from the end however long the bank number is: "104B012345" has 10 characters, and index 3
    // turns it into "104D012345".
    QString identidade = IdentidadeBoleto(conta.codigoBoleto, numeroBoleto);
    if (debito)
        identidade[identidade.size() - 7] = u'D';
    return identidade;
}

} // namespace

ContaCobranca LeContaCobranca(fb::Attachment &conexao, int codigo, const QString &contaCorrente)
{
    fb::Transaction tra(conexao, leituraConsistente());
    // Both CODIGO and CONTACORRENTE are needed to pick the account, the same pair that
    // GravaRemessaDebito uses to raise the counter.
    const std::vector<fb::Row> linhas = conexao.query(
        tra,
        QStringLiteral("SELECT CODIGO, CONTACORRENTE, NOME, CODIGOBOLETO, VALORBOLETO, VALORMINIMO, LAYOUTBANCO, "
                       "CODIGOCEDENTE, DEBAUTLAYOUTEMISSAO, DEBAUTCONVENIO, DEBAUTNUMEROREMESSA, "
                       "DEBAUTDIRETORIOEMISSAO, DEBAUTNOMEARQUIVO, DEBAUTEXTENSAOREMESSA, "
                       "COALESCE(DEBAUTNUMERODIGITOSCLIENTE, 5) AS DIGITOS FROM BANCOS "
                       "WHERE CODIGO = ? AND CONTACORRENTE = ?"),
        {std::int64_t(codigo), contaCorrente});
    tra.commit();
    if (linhas.empty())
        throw ErroRemessa(QStringLiteral("Conta bancária %1 / %2 não encontrada!!!").arg(codigo).arg(contaCorrente));
    const fb::Row &l = linhas.front();
    ContaCobranca c;
    c.codigo = inteiro(l, "CODIGO");
    c.contaCorrente = texto(l, "CONTACORRENTE");
    c.nome = texto(l, "NOME");
    c.codigoBoleto = inteiro(l, "CODIGOBOLETO");
    c.valorBoleto = dinheiro(l, "VALORBOLETO");
    c.valorMinimo = dinheiro(l, "VALORMINIMO");
    c.layoutBanco = texto(l, "LAYOUTBANCO");
    c.codigoCedente = texto(l, "CODIGOCEDENTE");
    c.layoutRemessa = texto(l, "DEBAUTLAYOUTEMISSAO");
    // The remittance gets its own copy of the code and name, since GeraRemessa receives only this
    // part of the account.
    c.debito.codigo = c.codigo;
    c.debito.nome = c.nome;
    c.debito.convenio = texto(l, "DEBAUTCONVENIO");
    // A null counter is read as 0. The update in GravaRemessaDebito compares through COALESCE with
    // 0 for the same reason, so an account that never had a remittance still matches.
    c.debito.numeroRemessa = inteiro(l, "DEBAUTNUMEROREMESSA");
    c.debito.diretorio = texto(l, "DEBAUTDIRETORIOEMISSAO");
    c.debito.nomeArquivo = texto(l, "DEBAUTNOMEARQUIVO");
    c.debito.extensao = texto(l, "DEBAUTEXTENSAOREMESSA");
    c.debito.digitosCliente = inteiro(l, "DIGITOS", 5);
    return c;
}

std::vector<ClienteCobranca> ClientesACobrar(fb::Attachment &conexao, const ContaCobranca &conta,
                                             const FiltroCobranca &filtro)
{
    // DISTINCT gives a customer with several open instalments a single entry, so the customer is
    // charged once. BETWEEN takes in both end dates, and a negative VALORRESTANTE passes too, as
    // only zero is left out. An instalment with no REMESSACONVENIO matches no agreement remittance
    // and stays in.
    QString sql = QStringLiteral("SELECT DISTINCT P.CODIGOCLIENTE, C.NOME FROM PARCELADECOMPRA P "
                                 "INNER JOIN CLIENTES C ON (P.CODIGOCLIENTE = C.CODIGO) "
                                 "WHERE (P.VALORRESTANTE <> 0) AND (P.VENCIMENTO BETWEEN ? AND ?) "
                                 // Billed to an agreement company: not to the customer.
                                 "AND NOT EXISTS (SELECT 1 FROM REMESSACONVENIO R WHERE R.REMESSA = P.REMESSACONVENIO "
                                 "AND UPPER(TRIM(COALESCE(R.STATUS, ''))) = 'EM ABERTO')");
    // The parameters are bound by position: each condition added below must append its value in
    // the same order as its question mark appears in the text.
    std::vector<fb::Value> parametros{filtro.inicial, filtro.final};
    if (filtro.classe != 0) {
        sql += QStringLiteral(" AND (P.CLASSECOBRANCA = ?)");
        parametros.emplace_back(std::int64_t(filtro.classe));
    }
    // Debit mode asks for a registration at this account's bank, while slip mode turns away
    // customers registered at any bank. With a class chosen whose classeDebitoAutomatico is false,
    // neither condition is added and registered customers get slips too.
    if (filtro.debitoAutomatico) {
        sql += QStringLiteral(" AND EXISTS (SELECT D.CLIENTE FROM DEBITOAUTOMATICO D "
                              "WHERE (D.CLIENTE = P.CODIGOCLIENTE) AND (D.BANCODEBITO = ?))");
        parametros.emplace_back(std::int64_t(conta.codigoBoleto));
    } else if (filtro.classe == 0 || filtro.classeDebitoAutomatico) {
        sql += QStringLiteral(" AND NOT EXISTS (SELECT D.CLIENTE FROM DEBITOAUTOMATICO D "
                              "WHERE D.CLIENTE = P.CODIGOCLIENTE)");
    }
    // Narrows the selection further: a customer picked in COBRANCAINDIVIDUAL must still meet the
    // conditions above.
    if (filtro.individual)
        sql += QStringLiteral(" AND (EXISTS (SELECT CI.CODIGO FROM COBRANCAINDIVIDUAL CI "
                              "WHERE CI.CODIGO = P.CODIGOCLIENTE))");
    sql += QStringLiteral(" ORDER BY C.NOME");

    fb::Transaction tra(conexao, leituraConsistente());
    std::vector<ClienteCobranca> clientes;
    for (const fb::Row &l : conexao.query(tra, sql, parametros))
        clientes.push_back({l.integer(QStringLiteral("CODIGOCLIENTE")).value_or(0), texto(l, "NOME")});
    tra.commit();
    return clientes;
}

void CobraCliente(fb::Attachment &conexao, const ContaCobranca &conta, const FiltroCobranca &filtro,
                  std::int64_t cliente)
{
    // One transaction for each customer: an error here leaves the customers already charged as
    // they are.
    fb::Transaction tra(conexao, leituraConsistente());
    // The arguments go by position, with the minimum value before the slip fee. The flag for
    // differing due dates is inverted: desconsideraVencDif true sends 'N'. The last flag tells the
    // procedure whether this is a debit run.
    conexao.execute(tra,
                    QStringLiteral("EXECUTE PROCEDURE PROC_GERACOBRANCA(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {cliente, std::int64_t(conta.codigoBoleto), std::int64_t(filtro.classe), filtro.inicial,
                     filtro.final, filtro.vencimento, fb::toValue(conta.valorMinimo),
                     fb::toValue(conta.valorBoleto), QStringLiteral("SR"),
                     QString(filtro.desconsideraVencDif ? u'N' : u'Y'),
                     QString(filtro.debitoAutomatico ? u'Y' : u'N')});
    tra.commit();
}

QStringList MontaBoletos(fb::Attachment &conexao, const ContaCobranca &conta, bool debitoAutomatico)
{
    QStringList recusados;
    // Another layout is not an error: no row is touched and the empty list reads as nothing
    // refused.
    if (conta.layoutBanco != LayoutCaixaSemRegistro)
        return recusados;
    fb::Transaction tra(conexao, leituraConsistente());
    const std::vector<fb::Row> linhas = conexao.query(
        tra, QStringLiteral("SELECT SEQUENCIAL, CODIGO, NOME, BOLETO, VENCIMENTO, VALORTOTAL FROM AUXCOBRANCAS "
                            "ORDER BY SEQUENCIAL"));
    for (const fb::Row &l : linhas) {
        // BOLETO must still hold the plain slip number here. Once a row is completed it holds an
        // identity such as "104B012345", which MontaBoleto refuses because of the letter. A null
        // due date becomes an invalid date, which is refused for having no factor.
        DadosBoleto dados;
        dados.codigoBoleto = conta.codigoBoleto;
        dados.codigoCedente = conta.codigoCedente;
        dados.cliente = l.integer(QStringLiteral("CODIGO")).value_or(0);
        dados.boleto = texto(l, "BOLETO");
        dados.vencimento = l.date(QStringLiteral("VENCIMENTO")).value_or(QDate());
        dados.valorTotal = dinheiro(l, "VALORTOTAL");
        const ResultadoBoleto r = MontaBoleto(dados);
        // A row without value is passed over silently, while a refused one is reported; neither
        // stops the rows after it.
        if (r.situacao == ResultadoBoleto::Situacao::SemValor)
            continue;
        if (r.situacao == ResultadoBoleto::Situacao::Recusado) {
            // The name and the reason go in through one arg call, so a percent sign inside the
            // name is not taken for a place marker.
            recusados << QStringLiteral("Boleto do cliente %1 - %2: %3").arg(dados.cliente).arg(texto(l, "NOME"), r.motivo);
            continue;
        }
        const CamposBoleto &c = r.campos;
        // MontaBoleto builds the identity with "B" only, so a debit run needs the "D" form to find
        // its row in COBRANCAS. The same text is stored in AUXCOBRANCAS, which keeps the two
        // tables matched.
        const QString identidade = debitoAutomatico ? identidadeCobranca(conta, true, dados.boleto) : c.boleto;
        conexao.execute(tra,
                        QStringLiteral("UPDATE AUXCOBRANCAS SET BOLETO = ?, NOSSONUMERO = ?, CODIGODEBARRA = ?, "
                                       "REPNUMERICA = ?, NUMERODOCUMENTO = ? WHERE SEQUENCIAL = ?"),
                        {identidade, c.nossoNumero, c.codigoDeBarras, c.repNumerica, c.numeroDocumento,
                         l.integer(QStringLiteral("SEQUENCIAL")).value_or(0)});
        conexao.execute(tra,
                        QStringLiteral("UPDATE COBRANCAS SET NOSSONUMERO = ?, CODIGODEBARRA = ?, REPNUMERICA = ?, "
                                       "NUMERODOCUMENTO = ? WHERE CODIGO = ? AND BOLETO = ?"),
                        {c.nossoNumero, c.codigoDeBarras, c.repNumerica, c.numeroDocumento, dados.cliente,
                         identidade});
    }
    tra.commit();
    return recusados;
}

RemessaDebito GravaRemessaDebito(fb::Attachment &conexao, const ContaCobranca &conta)
{
    if (conta.layoutRemessa != LayoutFebraban04)
        return {};
    fb::Transaction tra(conexao, leituraConsistente());
    const std::vector<fb::Row> padrao =
        conexao.query(tra, QStringLiteral("SELECT RAZAOSOCIAL, CURRENT_DATE AS DATA FROM PADRAO"));
    const QString razaoSocial = padrao.empty() ? QString() : texto(padrao.front(), "RAZAOSOCIAL");
    // The date comes from the database server, so computers with different clocks agree; this
    // machine's date is used only when PADRAO has no row.
    const QDate data = padrao.empty() ? QDate::currentDate() : padrao.front().date(QStringLiteral("DATA")).value_or(QDate());
    std::vector<CobrancaDebito> cobrancas;
    // The subquery picks the customer's registration with the lowest SEQUENCIAL at this bank, so
    // several registrations do not repeat a charge. The LEFT JOIN keeps charges that have none.
    for (const fb::Row &l : conexao.query(
             tra, QStringLiteral("SELECT A.CODIGO, A.BOLETO, A.VENCIMENTO, A.VALORTOTAL, D.AGENCIADEBITO, "
                                 "D.CONTADEBITO, D.CLIENTE AS CADASTRADO FROM AUXCOBRANCAS A "
                                 "LEFT JOIN DEBITOAUTOMATICO D ON (D.SEQUENCIAL = (SELECT FIRST 1 X.SEQUENCIAL "
                                 "FROM DEBITOAUTOMATICO X WHERE X.CLIENTE = A.CODIGO AND X.BANCODEBITO = ? "
                                 "ORDER BY X.SEQUENCIAL)) ORDER BY A.SEQUENCIAL"),
             {std::int64_t(conta.codigoBoleto)})) {
        CobrancaDebito c;
        c.cliente = l.integer(QStringLiteral("CODIGO")).value_or(0);
        c.boleto = texto(l, "BOLETO");
        c.vencimento = l.date(QStringLiteral("VENCIMENTO")).value_or(QDate());
        c.valorTotal = dinheiro(l, "VALORTOTAL");
        // CADASTRADO is the joined customer code, so null means no registration was found. Testing
        // it rather than the branch or account keeps a registration with blank columns distinct
        // from a missing one.
        if (!l.isNull(QStringLiteral("CADASTRADO")))
            c.cadastro = CadastroDebito{texto(l, "AGENCIADEBITO"), texto(l, "CONTADEBITO")};
        cobrancas.push_back(std::move(c));
    }

    // The number is worked out from the counter in conta, not read again here. As conta is not
    // updated, the account must be read anew before another remittance.
    RemessaDebito remessa = GeraRemessa(conta.debito, razaoSocial, data, cobrancas);
    const QFileInfo destino(remessa.arquivo);
    // A blank folder is tested apart because a bare file name resolves to the current directory,
    // which would pass the existence test.
    if (conta.debito.diretorio.trimmed().isEmpty() || !destino.absoluteDir().exists())
        throw ErroRemessa(QStringLiteral("O diretório para geração do arquivo não foi configurada ou é inválida!!!"));

    // Created in the destination folder so that the later rename stays within one file system.
    QTemporaryFile temporario(destino.absoluteDir().filePath(QStringLiteral(".remessa-XXXXXX")));
    // The flush brings out write errors still held in the buffer, such as a full disk, before the
    // counter is touched.
    if (!temporario.open() || temporario.write(remessa.conteudo) != remessa.conteudo.size() || !temporario.flush())
        throw ErroRemessa(QStringLiteral("Não foi possível gravar o arquivo %1: %2!!!")
                              .arg(remessa.arquivo, temporario.errorString()));
    temporario.close();

    // The old counter in the WHERE clause guards against two runs using one number. If both read
    // 41 and the first has already raised it, no row with 41 is left for the second, which throws
    // before its commit.
    const std::optional<fb::Row> contado = conexao.execute(
        tra,
        QStringLiteral("UPDATE BANCOS SET DEBAUTNUMEROREMESSA = ? WHERE CODIGO = ? AND CONTACORRENTE = ? "
                       "AND COALESCE(DEBAUTNUMEROREMESSA, 0) = ? RETURNING CODIGO"),
        {std::int64_t(remessa.nsa), std::int64_t(conta.codigo), conta.contaCorrente,
         std::int64_t(conta.debito.numeroRemessa)});
    // No row updated still returns one, of nulls.
    if (!contado || contado->isNull(QStringLiteral("CODIGO")))
        throw ErroRemessa(QStringLiteral("A remessa %1 já foi gerada por outro computador!!!").arg(remessa.nsa));
    tra.commit();

    // The counter is committed: the file takes its name (replacing one of the
    // same name, as the bank expects).
    const QByteArray de = QFile::encodeName(temporario.fileName());
    const QByteArray para = QFile::encodeName(remessa.arquivo);
    if (std::rename(de.constData(), para.constData()) != 0)
        throw ErroRemessa(QStringLiteral("Não foi possível gravar o arquivo %1!!!").arg(remessa.arquivo));
    // Until this point the object deletes its file when destroyed, which clears the temporary
    // after an error. The renamed file must outlive it.
    temporario.setAutoRemove(false);
    return remessa;
}

QString MensagemCobrancasDeixadas(const RemessaDebito &remessa)
{
    if (remessa.deixadas.empty())
        return {};
    QStringList linhas;
    // One line for each charge left out, in the order of the remittance's list; the heading
    // appears only when there is at least one.
    for (const CobrancaDeixada &d : remessa.deixadas)
        linhas << QStringLiteral("Cliente %1, cobrança %2: %3").arg(d.cliente).arg(d.boleto, d.motivo);
    return QStringLiteral("Cobranças não incluídas na remessa:\n") + linhas.join(u'\n');
}

} // namespace dolvero::retaguarda
