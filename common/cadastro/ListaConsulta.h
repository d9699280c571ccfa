#pragma once

#include <QComboBox>
#include <QString>

namespace dolvero {

class Consulta;

// A look-up list over a table (a class for a subclass, say): the rows of a
// query whose first column is the value a field stores and whose second is
// the caption shown. Bound to a field (FormularioCadastro::liga), the field
// holds the chosen row's value. The rows are read when the list is made and
// again each time it drops down, so that rows added meanwhile are offered;
// the chosen value stays chosen.
//
//     auto *secoes = new Consulta(dm.IBDolvero, dm.IBTReadWrite, QStringLiteral("QSecoes"),
//                                 QStringLiteral("SELECT CODIGO, SECAO FROM SECAO"), {},
//                                 QStringLiteral("ORDER BY SECAO"), this);
//     auto *classes = new ListaConsulta(*secoes, pagina);
//     poeNaPagina(pagina, QStringLiteral("Classe"), classes);
//     liga(QStringLiteral("SECAO"), *classes);
class ListaConsulta : public QComboBox
{
    Q_OBJECT

public:
    ListaConsulta(Consulta &linhas, QWidget *parent = nullptr);

    // Reads the rows again, keeping the chosen value.
    void releLinhas();

    void showPopup() override;

private:
    Consulta &linhas_;
};

} // namespace dolvero
