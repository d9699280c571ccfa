#pragma once

#include "backoffice/catalogo/PromocaoGrupo.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace dolvero {
class Consulta;
class CurrencyEdit;
} // namespace dolvero

namespace dolvero::retaguarda {

// The group "Promoção por Classe de Produtos" of the class and subclass
// registers: the period box with its two dates (typed only while it is
// ticked), the cash and credit discounts and "Cadastrar", which puts the
// promotion on every product of the class or subclass the register is on
// (CadastraPromocaoGrupo). A refusal is shown and its control focused; the
// button is off and the hourglass shown while the products are written.
// None of these controls is bound to a field.
class PainelPromocaoGrupo : public QGroupBox
{
    Q_OBJECT

public:
    // grupos: the register's dataset, whose current row is the class or
    // subclass (none while it is empty).
    PainelPromocaoGrupo(Consulta &qexec, GrupoPromocao grupo, const Consulta &grupos, QWidget *parent = nullptr);

    QCheckBox *CBPeriodo;
    QLineEdit *EditDataInicial;
    QLineEdit *EditDataFinal;
    CurrencyEdit *EditDescVista;
    CurrencyEdit *EditDescPrazo;
    QPushButton *BtnCadastrar;

    void Cadastrar();

private:
    QWidget *controle(CampoPromocao campo) const;

    Consulta &qexec_;
    GrupoPromocao grupo_;
    const Consulta &grupos_;
};

} // namespace dolvero::retaguarda
