#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Selecione a Classe de Preços": the price classes (its own TBClassePreco,
// code equal to the text or name beginning with it). "Selecionar" puts the
// chosen class's code into `classe` and closes with OK; closing closes the
// query.
class TSelClassePrecos : public QDialog
{
    Q_OBJECT

public:
    TSelClassePrecos(TDatacliente &dm, std::int64_t &classe, QWidget *parent = nullptr);

    static const QString MensagemNenhumaClasse;

    QLabel *Label1;        // "Digite o código ou nome da classe de preços"
    QLineEdit *Edit1;
    QTableView *DBGrid1;
    QPushButton *BtnSelecionar;
    Consulta &TBClassePreco;

    void Selecionar();
    void done(int resultado) override;

private:
    void pesquisa(const QString &texto);

    std::int64_t &classe_;
};

} // namespace dolvero::retaguarda
