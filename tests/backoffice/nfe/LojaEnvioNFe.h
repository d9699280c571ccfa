/*
 * Prepares both sides of a sending: the database rows it reads and the resources it works with. A
 * test first calls preparaLojaNFe, which fixes the last number used, then insereNotaNFe for each
 * note, keeping the returned SEQUENCIAL to read the row back through linhaNFe after the sending.
 * recursosTesteNFe builds the resources for one program folder, and RecursosNFeDeTeste installs it
 * as the factory for code that asks for its resources by folder. That factory is shared by the
 * whole process, so the object has to outlive the sendings that depend on it.
 */
#pragma once

// The shop that sends NF-e in the tests: PADRAO of a São Paulo issuer with
// its certificate in the store, generated notes written as the entry form
// writes them, and the NF-e resources pointed at the test's web services.

#include "backoffice/dados/TDatacliente.h"
#include "backoffice/nfe/CertificadosDigitais.h"
#include "backoffice/nfe/EnvioNFe.h"
#include "tests/backoffice/nfe/AmbienteNFe.h"
#include "tests/support/ShopDatabase.h"

#include <QTimeZone>

#include <functional>
#include <vector>

namespace dolvero::test {

// An item of a generated note; amounts in reais as text ("10.00").
struct ItemTesteNFe
{
    QString codigo = QStringLiteral("7891234567895");
    QString produto = QStringLiteral("DIPIRONA 500MG");
    QString quantidade = QStringLiteral("2");
    // Nothing here is calculated from anything else: whoever changes quantity or price must also
    // set subtotal and total, as in 2 * 10.00 = 20.00 less a discount of 0.
    QString preco = QStringLiteral("10.00");
    QString subtotal = QStringLiteral("20.00");
    QString desconto = QStringLiteral("0");
    QString total = QStringLiteral("20.00");
    QString cst = QStringLiteral("000");
    QString lote; // none: no rastro
};

struct NotaTesteNFe
{
    QDate data = QDate(2026, 12, 31);
    QString cpfCnpj = QStringLiteral("123.456.789-09");
    QString nome = QStringLiteral("MARIA DA SILVA");
    // Empty is stored as NULL, as are informacoes and an item's lote.
    QString email;
    // Goes into both the products total and the grand total, and has to match the sum of the items
    // by the caller's care.
    QString total = QStringLiteral("20.00");
    QString enquadramento = QStringLiteral("N");
    std::optional<int> tipoFrete = 9;
    QString informacoes;
    std::optional<qint64> configuracao; // the invoice type
    // Written to ENVIAR as Y or N.
    bool marcada = true;
    std::vector<ItemTesteNFe> itens{ItemTesteNFe{}};
};

// The shop's PADRAO: São Paulo, CNPJ 12.345.678/0001-95, the last NF-e
// `ultima`, the test certificate's serial.
inline void preparaLojaNFe(const ShopDatabase &db, qint64 ultima = 41,
                           const QString &cnpj = QStringLiteral("12.345.678/0001-95"))
{
    // There is no WHERE, so the shop's row must already exist and is changed in place. With ultima
    // at 41, the next number to be given is 42.
    db.execute(QStringLiteral("UPDATE PADRAO SET ESTADO = 'SP', CGC = ?, INSCRICAOESTADUAL = '110.042.490.114', "
                              "RAZAOSOCIAL = 'DROGARIA EXEMPLO LTDA', NOME = 'DROGARIA EXEMPLO', "
                              "TELEFONE = '(11) 3333-4444', CEP = '01001-000', ENDERECO = 'RUA DIREITA', NUMERO = '10', "
                              "BAIRRO = 'CENTRO', CODIGOMUNICIPIO = 3550308, CIDADE = 'SAO PAULO', "
                              "NUMEROSERIECERTIFICADO = ?, ULTIMANFEGERADA = ?"),
               {cnpj, SerieCertificadoNFe, std::int64_t(ultima)});
}

// A generated note (NFE 'Y', STATUSNFE 'G', number 0) with its items; its
// SEQUENCIAL.
inline qint64 insereNotaNFe(const ShopDatabase &db, const NotaTesteNFe &nota)
{
    // The sequence value is drawn before the insert because the items refer to it and the caller
    // needs it to find the note again.
    const qint64 sequencial = *db.query(QStringLiteral("SELECT NEXT VALUE FOR GEN_NOTASENTRADASESAIDAS_ID AS N "
                                                       "FROM RDB$DATABASE"))
                                   .front()
                                   .integer(QStringLiteral("N"));
    // Amounts are bound as text and converted by the CASTs, so they take a decimal point. The
    // values follow the order of the question marks, and total is bound twice in a row.
    db.execute(QStringLiteral(
                   "INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, DATAEMISSAO, CPFCNPJ, ESTADO, NOME, ENDERECO, "
                   "ENDER_NUMERO, BAIRRO, CIDADE, CODCIDADEIBGE, CEP, EMAIL, CONFIGURACAONOTA, NATUREZA, TIPOVENDA, "
                   "SERIENOTAFISCAL, NUMERONOTAFISCAL, TOTALPRODUTOSNOTA, BASECALCULOICMSNOTA, VALORICMSNOTA, "
                   "SEGUROSNOTA, FRETENOTA, OUTROSNOTA, TOTALGERALNOTA, TIPOFRETE, INFORMACOESADICIONAIS, CANCELADO, "
                   "NFE, STATUSNFE, ENVIAR, ENQUADRAMENTONFE, FINALIDADENFE) VALUES (?, ?, ?, ?, 'SP', ?, 'RUA B', 5, "
                   "'VILA', 'SAO PAULO', 3550308, '01002-000', ?, ?, 'S', 'V', '1', 0, CAST(? AS NUMERIC(15,2)), 0, 0, "
                   "0, 0, 0, CAST(? AS NUMERIC(15,2)), ?, ?, 'N', 'Y', 'G', ?, ?, 'N')"),
               {std::int64_t(sequencial), nota.data, nota.data, nota.cpfCnpj, nota.nome,
                nota.email.isEmpty() ? fb::Value() : fb::Value(nota.email),
                nota.configuracao ? fb::Value(std::int64_t(*nota.configuracao)) : fb::Value(), nota.total, nota.total,
                nota.tipoFrete ? fb::Value(std::int64_t(*nota.tipoFrete)) : fb::Value(),
                nota.informacoes.isEmpty() ? fb::Value() : fb::Value(nota.informacoes),
                nota.marcada ? QStringLiteral("Y") : QStringLiteral("N"), nota.enquadramento});
    // Items are numbered from 1 in the order of the vector, by the increment in the value list
    // below.
    int n = 0;
    // Batch, manufacture and expiry go in together or are all NULL; the two dates are fixed, so a
    // test chooses just the batch's name. The tax amounts are zero whatever the CST.
    for (const ItemTesteNFe &item : nota.itens)
        db.execute(QStringLiteral(
                       "INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, PRODUTO, QUANTIDADE, "
                       "UNIDADE, PRECOCUSTO, SUBTOTAL, DESCONTO, TOTAL, ALIQUOTA, BASECALCULO, BC, ICMS, CST, CFOP, NCM, "
                       "NATUREZA, ALTERARESTOQUE, LOTE, LOTE_FAB, LOTE_VAL, SEGURO, FRETE, OUTROS, CANCELADO) VALUES "
                       "(?, ?, ?, ?, CAST(? AS NUMERIC(15,3)), 'UN', CAST(? AS NUMERIC(15,4)), CAST(? AS NUMERIC(15,2)), "
                       "CAST(? AS NUMERIC(15,2)), CAST(? AS NUMERIC(15,2)), 0, 0, 0, 0, ?, 5102, '30049099', 'S', 'N', "
                       "?, ?, ?, 0, 0, 0, 'N')"),
                   {std::int64_t(sequencial), std::int64_t(++n), item.codigo, item.produto, item.quantidade, item.preco,
                    item.subtotal, item.desconto, item.total, item.cst,
                    item.lote.isEmpty() ? fb::Value() : fb::Value(item.lote),
                    item.lote.isEmpty() ? fb::Value() : fb::Value(QDate(2026, 1, 10)),
                    item.lote.isEmpty() ? fb::Value() : fb::Value(QDate(2028, 1, 10))});
    return sequencial;
}

// The moment the tests number at.
inline QDateTime momentoTesteNFe()
{
    return QDateTime(QDate(2026, 12, 31), QTime(10, 20, 30), QTimeZone(-3 * 3600));
}

// The resources of the sending against the test's services: the store of
// `pastaPrograma` holding the test certificate, no waits, a fixed clock.
inline retaguarda::RecursosNFe recursosTesteNFe(const QString &pastaPrograma, const QString &base,
                                                const QString &arquivoCA, const QString &pfx,
                                                int tempoTotalMs = 20000)
{
    const QString store = retaguarda::PastaCertificados::pastaDoPrograma(pastaPrograma);
    // Done at once, before the resources are returned, because the certificate function below
    // looks in this same store by serial number.
    retaguarda::PastaCertificados(store).importa(pfx, SenhaCertificadoNFe);
    retaguarda::RecursosNFe r;
    r.enderecos = retaguarda::EnderecosNFe::naBase(base);
    r.pastaEsquemas = pastaEsquemasNFe();
    // Captures the store's path by value, since the function is called long after this one has
    // returned. The store is opened again on each call.
    r.certificado = [store](const QString &numeroSerie) {
        return retaguarda::PastaCertificados(store).certificado(numeroSerie).certificado;
    };
    // Makes a new transport for each call, carrying the client certificate it is given. Trust is
    // set to the test's own CA, which lets the connection to the local services pass verification.
    r.transporte = [arquivoCA, tempoTotalMs](const CertificadoCliente &certificado) {
        OpcoesHttps opcoes;
        opcoes.tls.arquivoCA = arquivoCA;
        opcoes.tls.certificado = certificado;
        opcoes.tempos.totalMs = tempoTotalMs;
        return std::unique_ptr<retaguarda::TransporteNFe>(new retaguarda::TransporteHttpsNFe(opcoes));
    };
    r.espera = std::make_shared<SemEsperaNFe>();
    r.relogio = [] { return momentoTesteNFe(); };
    return r;
}

// While it lives, the NF-e resources of any program folder are the test's
// (recursosTesteNFe against the web services of `ambiente`); the factory
// there was before comes back after.
class RecursosNFeDeTeste
{
public:
    // The current factory is copied in the initialiser list, before the body replaces it; the
    // other way round the destructor would put the test's own factory back.
    explicit RecursosNFeDeTeste(const AmbienteNFe &ambiente)
        : anterior_(retaguarda::RecursosNFe::fabrica())
    {
        // The environment is captured by reference, so it must outlive this object and any use of
        // the factory.
        retaguarda::RecursosNFe::fabrica() = [&ambiente](const QString &pastaPrograma) {
            return recursosTesteNFe(pastaPrograma, ambiente.servidor.endereco(QStringLiteral("/ws/")),
                                    ambiente.ca.certificado, ambiente.arquivoPfx);
        };
    }
    ~RecursosNFeDeTeste() { retaguarda::RecursosNFe::fabrica() = anterior_; }
    // A copy would restore the old factory when it died, while the original was still meant to be
    // in force. Nested objects have to end in the reverse order of their making.
    RecursosNFeDeTeste(const RecursosNFeDeTeste &) = delete;
    RecursosNFeDeTeste &operator=(const RecursosNFeDeTeste &) = delete;

private:
    std::function<retaguarda::RecursosNFe(const QString &)> anterior_;
};

// A note's row as the tests read it.
struct LinhaNFe
{
    // A NULL in the row is read as 0.
    qint64 numero = 0;
    QString status;
    qint64 lote = 0;
    // Still carries the prefix NFe in front of the 44 characters of the key.
    QString chave;
    QString recibo;
    QString protocolo;
    QByteArray xml;
};

inline LinhaNFe linhaNFe(const ShopDatabase &db, qint64 sequencial)
{
    // front() needs a row, so the SEQUENCIAL must be that of an existing note.
    const fb::Row r = db.query(QStringLiteral("SELECT NUMERONOTAFISCAL, STATUSNFE, LOTENFE, CHAVENFE, RECIBO, "
                                              "PROTOCOLO, XMLNFE FROM NOTASENTRADASESAIDAS WHERE SEQUENCIAL = ?"),
                               {std::int64_t(sequencial)})
                          .front();
    // The values fill LinhaNFe by position; four of the fields are strings, so a swap among them
    // would compile and go unnoticed.
    return {r.integer(QStringLiteral("NUMERONOTAFISCAL")).value_or(0),
            r.string(QStringLiteral("STATUSNFE")),
            r.integer(QStringLiteral("LOTENFE")).value_or(0),
            r.string(QStringLiteral("CHAVENFE")),
            r.string(QStringLiteral("RECIBO")),
            r.string(QStringLiteral("PROTOCOLO")),
            r.string(QStringLiteral("XMLNFE")).toUtf8()};
}

inline qint64 ultimaNFe(const ShopDatabase &db)
{
    // Reads the counter afresh on each call, so changes committed by another process are meant to
    // be seen; NULL gives 0.
    return db.query(QStringLiteral("SELECT ULTIMANFEGERADA FROM PADRAO")).front().integer(QStringLiteral("ULTIMANFEGERADA")).value_or(0);
}

} // namespace dolvero::test
