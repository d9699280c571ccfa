#pragma once

#include <QDate>
#include <QString>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace dolvero {
class Consulta;
class ListaConsulta;
}

namespace dolvero::retaguarda {

// The controls the options of the listings are made of, named as the tests
// and the user's keys find them.
QRadioButton *opcaoListagem(QWidget *dono, const char *nome, const QString &texto);
QCheckBox *caixaListagem(QWidget *dono, const char *nome, const QString &texto);
// A date field (campoData) showing a date.
QLineEdit *dataListagem(QWidget *dono, const char *nome, const QDate &data);
// A look-up list over a query's rows: the value of `valor`, the text of
// `texto` (the query is opened here unless it has parameters to be given).
ListaConsulta *listaListagem(QWidget *dono, const char *nome, Consulta &lista, const QString &valor,
                             const QString &texto, bool abre = true);
// A line of controls in a layout.
QBoxLayout *linhaListagem(QBoxLayout *coluna, std::initializer_list<QWidget *> controles);
// A box of the period, titled `titulo`: "De" `de` "até" `ate`, two date
// fields (campoData) named MaskEdit1 and MaskEdit2, left empty.
QGroupBox *periodoListagem(QWidget *dono, const QString &titulo, QLineEdit *&de, QLineEdit *&ate);

} // namespace dolvero::retaguarda
