#pragma once

#include "common/dinheiro/Money.h"
#include "common/dinheiro/Quantity.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace dolvero::retaguarda {

// What the invoice form takes from a supplier's NF-e: a file holding one NFe,
// an nfeProc (the NFe with its authorisation) or several NFe (in any
// wrapping element). Names are those of the NF-e layout. Amounts are read
// from their decimal text as Money (never through double); a value longer
// than four decimals (vUnCom) is rounded to four, ties to even; a quantity
// to three.
struct ItemNFe
{
    QString cEAN;
    QString xProd;
    QString NCM;
    QString uCom;
    Quantity qCom;
    Money vUnCom;
    Money vProd;
    Money vDesc;
    // The ICMS's CST ("00", "20", "60"...); empty for a CSOSN of the
    // Simples Nacional.
    QString CST;
    Money pRedBC;
    Money vBC;
    Money pICMS;
    Money vICMS;
    Money vBCST;
    Money vICMSST;
    Money vIPI;
};

struct NotaNFe
{
    int nNF = 0;
    QString serie;
    QString mod;
    std::optional<QDate> dEmi;    // dEmi, or the date of dhEmi
    std::optional<QDate> dSaiEnt; // dSaiEnt, or the date of dhSaiEnt
    QString documento;            // emit/CNPJ (letters kept) or emit/CPF
    QString xNome;
    QString IE;
    QString UF;
    std::vector<ItemNFe> itens;
    Money vBC;
    Money vICMS;
    Money vBCST;
    Money vST;
    Money vFrete;
    Money vSeg;
    Money vOutro;
    Money vIPI;
    Money vNF;
};

// A file that cannot be taken, with the reason as the user reads it: not
// XML, no NFe, an amount that is not a number, a text Latin-1 cannot hold
// (naming the invoice and the item).
class ErroLeituraNFe : public std::runtime_error
{
public:
    explicit ErroLeituraNFe(const QString &mensagem);
    QString mensagem() const;
};

// Every NFe of the file's contents, in the file's order; raises
// ErroLeituraNFe when the file cannot be taken whole.
std::vector<NotaNFe> leNFe(const QByteArray &conteudo);

} // namespace dolvero::retaguarda
