#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"

#include <QDate>
#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

namespace dolvero {
class TipoImpressao;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Geração de Remessas para convênios": the preview of what the customers
// of an agreement owe up to the limit date (this computer's rows of
// AUXCALCULAVALORCONVENIO), from which customers may be taken out, and the
// remittance made from it with its file for the company
// (CONVENIOS/MM-YYYY/PCCONVE.nnn beside the program) and its statements.
//
// The remittance and its file go together: the file is written under a
// temporary name inside the generation's transaction and takes its name
// after the commit; a sale that does not fit its line, or a file that
// cannot be written, rolls the remittance back.
class TGeraRemessaConvenio : public QDialog
{
    Q_OBJECT

public:
    explicit TGeraRemessaConvenio(TDatacliente &dm, QWidget *parent = nullptr);
    ~TGeraRemessaConvenio() override;

    static const QString RemessaEmAberto; // "Existe uma remessa em aberto para este convênio!!! Para gerar "

    // The agreements: CODIGO, CODIGOINTERNO, NOME; :NOME the text searched.
    Consulta &QConvenios;
    // The preview of this computer: :CAIXA.
    Consulta &TBAuxConvenio;
    // The open remittances of the agreement: :CONVENIO.
    Consulta &QRemessaAberta;
    // The generation's own transaction (read committed), its procedure and
    // the sales of the file read in it.
    Transacao IBTRemessa;
    Consulta &ProcGeraRemessa;
    Consulta &QArquivoRemessa;

    QLineEdit *Edit1;            // "Digite o código ou nome do convênio"
    QTableView *IB_Grid1;        // the agreements
    QLineEdit *EditDataLimite;   // "Data Limite"
    QPushButton *BtnCalcular;    // "Calcular Valores"
    QPushButton *BtnGerar;       // "Gerar Remessa"
    QPushButton *BtnExcluir;     // "Excluir cliente da remessa"
    QPushButton *BtnImprimir;    // "Imprimir Remessa"
    TipoImpressao *GBTipoImpressao; // "Tipo de Impressão"
    QRadioButton *RBLaser;       // "Laser ou Tinta"
    QRadioButton *RBMatricial;   // "Matricial"
    QProgressBar *Gauge;
    QTableView *IB_Grid2;        // the preview

    void CalcularClick();
    void GerarClick();
    void ExcluirClick();
    void ImprimirClick();

    // Writes the remittance's file, in the generation's transaction, under a
    // temporary name beside its own; returns that temporary path, or nothing
    // after showing why (an invalid limit date, a sale that does not fit, a
    // file that cannot be written).
    std::optional<QString> GeraArquivoRemessa(std::int64_t remessa);
    // Where the file of the current agreement and limit date goes.
    QString arquivoRemessa() const;

    // Deletes this computer's preview and closes the window's statements.
    void done(int resultado) override;

private:
    void Edit1Change();
    void convenioMudou();
    void apagaPrevia();
    void abrePrevia();
    void botoesDaPrevia(bool imprimir);
    std::optional<std::int64_t> terminal(bool avisa);
    std::optional<QDate> dataLimite(bool avisa);
    const fb::Row *convenio() const;

    TDatacliente &dm_;
    fb::Value convenioAtual_;
};

} // namespace dolvero::retaguarda
