#pragma once

#include "tests/backoffice/dados/ModuloRetaguarda.h"

#include <QStringList>

namespace dolvero::test {

// The back-office module on a fresh shop with the message boxes answered
// (Yes) and recorded, the search by the beginning of names.
class Catalogo : public ModuloRetaguarda
{
protected:
    // Searches match the beginning of a name unless a test says otherwise.
    void SetUp() override
    {
        ModuloRetaguarda::SetUp();
        db.execute(QStringLiteral("UPDATE PADRAO SET ENTERPARAPESQUISAR = 'N'"));
    }

    // One product with its price, class, subclass and stock.
    void produto(const QString &codigo, const QString &nome, const char *preco = "10.00",
                 std::optional<std::int64_t> classe = std::nullopt, std::optional<std::int64_t> subclasse = std::nullopt,
                 const char *estoque = "0")
    {
        db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOVENDA, SECAO, SUBSECAO, ESTOQUEATUAL)"
                                  " VALUES (?, ?, CAST(? AS NUMERIC(15,4)), ?, ?, CAST(? AS NUMERIC(15,3)))"),
                   {codigo, nome, QString::fromLatin1(preco), classe ? fb::Value(*classe) : fb::Value{},
                    subclasse ? fb::Value(*subclasse) : fb::Value{}, QString::fromLatin1(estoque)});
    }

    void classe(std::int64_t codigo, const QString &nome)
    {
        db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (?, ?)"), {codigo, nome});
    }

    void subclasse(std::int64_t codigo, std::int64_t daClasse, const QString &nome)
    {
        db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO) VALUES (?, ?, ?)"),
                   {codigo, nome, daClasse});
    }

    // Classes 1 MEDICAMENTOS (subclass 10 GENERICOS) and 2 PERFUMARIA;
    // products A 10,00 and B 3,33 in subclass 10, C 7,00 in class 1 only,
    // D 2,00 in class 2.
    void quatroProdutosEmDuasClasses()
    {
        classe(1, QStringLiteral("MEDICAMENTOS"));
        classe(2, QStringLiteral("PERFUMARIA"));
        subclasse(10, 1, QStringLiteral("GENERICOS"));
        produto(QStringLiteral("A"), QStringLiteral("AMOXICILINA"), "10.00", 1, 10);
        produto(QStringLiteral("B"), QStringLiteral("AMBROXOL"), "3.33", 1, 10);
        produto(QStringLiteral("C"), QStringLiteral("DIPIRONA"), "7.00", 1);
        produto(QStringLiteral("D"), QStringLiteral("SABONETE"), "2.00", 2);
    }

    // The six promotion columns of a product, in one line ("-" for NULL).
    QString promocaoDe(const char *codigo)
    {
        const QString doProduto = QStringLiteral("CODIGO = '%1'").arg(QLatin1String(codigo));
        QStringList partes;
        for (const char *nome :
             {"INICIOPROM", "FINALPROM", "DESCPROMVISTA", "DESCPROMPRAZO", "PRECOPROMVISTA", "PRECOPROMPRAZO"})
            partes << coluna(nome, doProduto).value(0).section(u'=', 1);
        return partes.join(u' ');
    }

    // A column of every product, "codigo=valor" in code order (NULL as "-").
    QStringList coluna(const char *nome, const QString &onde = QStringLiteral("1 = 1"))
    {
        QStringList lista;
        for (const fb::Row &r : db.query(QStringLiteral("SELECT CODIGO, %1 AS V FROM PRODUTOS WHERE %2 ORDER BY CODIGO")
                                             .arg(QLatin1String(nome), onde)))
        {
            const fb::Value &v = r[QStringLiteral("V")];
            QString texto = QStringLiteral("-");
            if (std::holds_alternative<fb::Numeric>(v))
                texto = fb::toMoney(v)->toPlainText();
            else if (std::holds_alternative<QDate>(v))
                texto = std::get<QDate>(v).toString(Qt::ISODate);
            else if (!fb::isNull(v))
                texto = fb::toText(v).value_or(QString());
            lista << r.string(QStringLiteral("CODIGO")) + u'=' + texto;
        }
        return lista;
    }

    DialogHost::ScopedAnswers respostas{mensagens.answerer()};
};

} // namespace dolvero::test
