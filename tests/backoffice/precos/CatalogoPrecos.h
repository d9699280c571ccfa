#pragma once

#include "common/fb/Value.h"
#include "tests/support/ShopDatabase.h"

#include <QDate>

namespace dolvero::test {

// The catalogue of the price export's fixture (dados/EXPORTAPRODUTOS.SQL):
// two laboratories (one with a quote), a class and a subclass, and two
// products, one with every column set (a null FINALPROM, a cash promotion
// of 12,5) and one with a quote and accents in its name and most columns
// null.
inline void cadastraCatalogoPrecos(const ShopDatabase &db)
{
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (1, 'EMS')"));
    db.execute(QStringLiteral("INSERT INTO LABORATORIOS (CODIGO, NOME) VALUES (2, 'LAB. D''ANGELO')"));
    db.execute(QStringLiteral("INSERT INTO SECAO (CODIGO, SECAO) VALUES (1, 'MEDICAMENTOS')"));
    db.execute(QStringLiteral("INSERT INTO SUBSECAO (CODIGO, NOME, SECAO, DESCONTOMAXIMO, SENHALIBERACAO, COMISSAO,"
                              " NAOATUALIZA, ALTERAPRECOENTRADA) VALUES (10, 'GENÉRICOS', 1, 10, '1', 1.5, 'N', 'Y')"));
    db.execute(
        QStringLiteral(
            "INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOCUSTO, LUCRO, PRECOVENDA, PRECOCUSTOGLOBAL, DESCONTO, UNIDADE,"
            " TRIBUTACAO, ALIQUOTA, BASECALCULO, FORNECEDOR, LABORATORIO, SECAO, SUBSECAO, ESTOQUEMINIMO,"
            " ESTOQUEIDEAL, INICIOPROM, FINALPROM, DESCPROMVISTA, DESCPROMPRAZO, COMISSAO, FRACIONAMENTO,"
            " PRECOPROMPRAZO, PRECOPROMVISTA, PRINCIPIOATIVO, REGMS, CODIGOAUXILIAR, APRESENTACAO, FABRICACAOPROPRIA,"
            " MATERIAPRIMA, QUANTIDADECONVERSAO, ESTOQUEATUAL) VALUES ('7896004700014', 'DIPIRONA 500MG', 1.5, 166,"
            " 3.99, 1.515, 0, 'CX', 'Isenta', 0, 100, 7, 1, 1, 10, 5, 30, ?, NULL, 5.5, NULL, 2, 10, NULL, 12.5,"
            " 'DIPIRONA SÓDICA', '1.0235.0111', 'A1', '10 CP', 'N', NULL, NULL, 48)"),
        {QDate(2026, 3, 7)});
    db.execute(QStringLiteral("INSERT INTO PRODUTOS (CODIGO, PRODUTO, PRECOCUSTO, PRECOVENDA, LABORATORIO, FINALPROM,"
                              " PRECOPROMPRAZO, QUANTIDADECONVERSAO) VALUES ('7896004700021', 'COLÍRIO D''ÁGUA', 0,"
                              " 9.995, 2, ?, 9.99, 0.5)"),
               {QDate(2026, 12, 25)});
}

} // namespace dolvero::test
