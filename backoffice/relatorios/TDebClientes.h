#pragma once

#include "common/consulta/Transacao.h"
#include "common/relatorio/FormularioRelatorio.h"

#include <QStringList>

#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace dolvero {
class Consulta;
class ListaConsulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Débito de Clientes": what customers owe on their open instalments, per
// customer (by code or name) or instalment by instalment by due date; all
// of it, what fell due up to a date or between two, or the whole debt of
// the customers whose oldest open instalment fell due up to a date. Or a
// collection letter per customer, from the letter kind's templates beside
// the program (ModeloCarta): "FrxCartaCobranca" + its code + ".fr3" for
// laser printers, "FryCartaCobranca" + its code + ".fr3" for dot-matrix
// ones. The dates typed are checked first; then the fines of every open
// instalment are brought up to today (PROC_CALCULAMULTAGERAL), and the
// report follows only when that was written.
class TDebClientes : public FormularioRelatorio
{
    Q_OBJECT

public:
    explicit TDebClientes(TDatacliente &dm, QWidget *parent = nullptr);
    ~TDebClientes() override;

    QRadioButton *RadioButton2;  // "Incluir todas as contas"
    QRadioButton *RadioButton6;  // "Incluir somente contas vencidas até"
    QLineEdit *MaskEdit1;
    QRadioButton *RadioButton7;  // "Incluir somente contas vencidas entre"
    QLineEdit *MaskEdit2;
    QLineEdit *MaskEdit3;        // "e"
    QRadioButton *RadioButton4;  // "Incluir débitos totais de clientes iniciados antes ou até  "
    QLineEdit *MaskEdit4;
    QRadioButton *RadioButton1;  // "Código"
    QRadioButton *RadioButton5;  // "Nome"
    QRadioButton *RadioButton3;  // "Vencimento das Parcelas"
    QCheckBox *CheckBox1;        // "Emitir Carta de Cobrança"
    ListaConsulta *IB_LookupCombo1;

    // The letter's template of a kind, beside the program.
    QString arquivoCarta(bool matricial) const;

protected:
    Relatorio relatorioLaser() override;
    QStringList textoMatricial() override;

private:
    // The report the options ask for: the listing, or the letters.
    struct Debitos
    {
        std::optional<Listagem> listagem;
        std::vector<QStringList> cartas;
    };
    Debitos debitos(bool matricial);
    void habilitaOpcoes();

    TDatacliente &dm_;
    Transacao IBTMulta;
    Consulta &Q;
    Consulta &QVencimento;
    Consulta &TBPadrao;
    Consulta &TBClasseCobranca;
    Consulta &ProcCalculaMultaGeral;
};

} // namespace dolvero::retaguarda
