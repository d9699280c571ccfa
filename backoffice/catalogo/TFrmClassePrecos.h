#pragma once

#include "common/cadastro/FormularioCadastro.h"

#include <map>

class QLineEdit;

namespace dolvero::retaguarda {

class TDatacliente;

// "Classe de Preços": the price classes (CLASSEPRECOS), each a cost, margin,
// sale price and promotion that its products share. Leaving a price field
// computes the others as the product register does, except that a price
// computed from the margin always gives the margin back from the rounded
// price.
//
// Every save of a class reaches all its products (the database copies the
// class's prices to them), so a class is saved only with prices the product
// register would accept (VerificaClassePrecos): a refused class changes no
// product.
class TFrmClassePrecos : public FormularioCadastro
{
    Q_OBJECT

public:
    TFrmClassePrecos(TDatacliente &dm, QWidget *parent = nullptr);

    QLineEdit *DBEditNome;
    // The price fields by column: PRECOCUSTO, LUCRO, PRECOVENDA,
    // DESCPROMVISTA, DESCPROMPRAZO, PRECOPROMVISTA, PRECOPROMPRAZO.
    std::map<QString, QLineEdit *> Precos;
    QLineEdit *DBEditInicioProm;
    QLineEdit *DBEditFinalProm;

protected:
    void valida() override;

private:
    // "Período da Promoção:" start "até" end, on one line.
    QWidget *periodoDaPromocao();
};

} // namespace dolvero::retaguarda
