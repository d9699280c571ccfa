#pragma once

// The NF-e the maintenance works on: rows of NOTASENTRADASESAIDAS as the
// sending leaves them (sent 'E' with batch, receipt, protocol, key and the
// procNFe in XMLNFE) or cancelled ('C'), each with two items of a product
// whose stock they took.

#include "tests/backoffice/nfe/XmlNFeTeste.h"
#include "tests/support/ShopDatabase.h"

#include <QDate>

namespace dolvero::test {

inline const QString ProdutoNFeManutencao = QStringLiteral("7891000100001");

struct NotaEnviadaTeste
{
    std::int64_t numero = 42;
    QDate data = QDate(2026, 12, 31);
    QString status = QStringLiteral("E"); // 'E' sent, 'C' cancelled, 'G' generated
    QString email = QStringLiteral("maria@exemplo.com.br");
    QString cpfCnpj = QStringLiteral("123.456.789-09");
    QString estado = QStringLiteral("SP");
};

// The note's XML as the sending stores it.
inline NotaXmlTeste xmlDaNotaEnviada(const NotaEnviadaTeste &nota)
{
    NotaXmlTeste xml;
    xml.nNF = int(nota.numero);
    xml.email = nota.email;
    return xml;
}

// Inserts the note with its items; its SEQUENCIAL. The product (stock 10
// at first) is made when missing.
inline std::int64_t insereNotaEnviada(const ShopDatabase &db, const NotaEnviadaTeste &nota)
{
    if (db.query(QStringLiteral("SELECT CODIGO FROM PRODUTOS WHERE CODIGO = ?"), {ProdutoNFeManutencao}).empty())
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, UNIDADE, PRECOCUSTO, ESTOQUEATUAL) "
                                  "VALUES (?, 'DIPIRONA 500MG', 'UN', 5, 10)"),
                   {ProdutoNFeManutencao});
    const std::int64_t sequencial =
        *db.query(QStringLiteral("SELECT NEXT VALUE FOR GEN_NOTASENTRADASESAIDAS_ID AS N FROM RDB$DATABASE"))
             .front()
             .integer(QStringLiteral("N"));
    const NotaXmlTeste xml = xmlDaNotaEnviada(nota);
    const bool gerada = nota.status == u"G";
    db.execute(QStringLiteral("INSERT INTO NOTASENTRADASESAIDAS (SEQUENCIAL, DATA, DATAEMISSAO, CPFCNPJ, ESTADO, NOME, "
                              "EMAIL, NATUREZA, NUMERONOTAFISCAL, TOTALGERALNOTA, NFE, STATUSNFE, CANCELADO, "
                              "CHAVENFE, PROTOCOLO, RECIBO, LOTENFE, XMLNFE, ENVIAR) VALUES (?, ?, ?, ?, ?, "
                              "'MARIA DA SILVA', ?, 'S', ?, 32, 'Y', ?, ?, ?, ?, ?, ?, ?, 'Y')"),
               {sequencial, nota.data, nota.data, nota.cpfCnpj, nota.estado,
                nota.email.isEmpty() ? fb::Value() : fb::Value(nota.email), nota.numero, nota.status,
                QString(nota.status == u"C" ? QStringLiteral("Y") : QStringLiteral("N")),
                gerada ? fb::Value() : fb::Value(QStringLiteral("NFe") + xml.chave()),
                gerada ? fb::Value() : fb::Value(xml.protocolo),
                gerada ? fb::Value() : fb::Value(QStringLiteral("351000012345678")),
                gerada ? fb::Value() : fb::Value(std::int64_t(7)),
                gerada ? fb::Value() : fb::Value(QString::fromUtf8(xml.xml()))});
    for (int item = 1; item <= 2; ++item)
        db.execute(QStringLiteral("INSERT INTO ITENSENTRADASESAIDAS (SEQNOTAFISCAL, ITEM, CODIGOPRODUTO, PRODUTO, "
                                  "QUANTIDADE, UNIDADE, PRECOCUSTO, SUBTOTAL, DESCONTO, TOTAL, NATUREZA, "
                                  "ALTERARESTOQUE, CANCELADO) VALUES (?, ?, ?, 'DIPIRONA 500MG', 2, 'UN', 8.5, 17, "
                                  "1, 16, 'S', 'Y', ?)"),
                   {sequencial, std::int64_t(item), ProdutoNFeManutencao,
                    QString(nota.status == u"C" ? QStringLiteral("Y") : QStringLiteral("N"))});
    if (nota.status != u"C")
        db.execute(QStringLiteral("UPDATE PRODUTOS SET ESTOQUEATUAL = ESTOQUEATUAL - 4 WHERE CODIGO = ?"),
                   {ProdutoNFeManutencao});
    return sequencial;
}

} // namespace dolvero::test
