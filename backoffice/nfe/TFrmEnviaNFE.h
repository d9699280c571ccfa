#pragma once

#include "backoffice/nfe/EnvioNFe.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace dolvero {
class Consulta;
}

namespace dolvero::retaguarda {

class TDatacliente;

// "Envio de Nota Fiscal Eletrônica": the generated notes with their tick
// ("Selecionar"), sent as NF-e (EnvioNFe), deleted when ticked and without a
// number, the service status, the answers and the XML. Opening it asks first
// about the notes left numbered without result.
class TFrmEnviaNFE : public QDialog
{
    Q_OBJECT

public:
    // What follows the recording of the authorised notes: their DANFE
    // printed, then the mail to their recipients. Its failure is shown and
    // changes nothing recorded. The default does nothing.
    using PosEnvio = std::function<void(TFrmEnviaNFE &formulario, const std::vector<NotaAutorizadaNFe> &notas)>;
    static PosEnvio &posEnvioPadrao();

    explicit TFrmEnviaNFE(TDatacliente &dm, QWidget *parent = nullptr);
    ~TFrmEnviaNFE() override;

    static const QString AvisoHomologacao;

    Consulta &TBNotas;
    Consulta &TBItensNotas;
    PosEnvio posEnvio;

    QTabWidget *PageControl1; // "Notas Fiscais", "Resposta do WebService", "XML Resposta"
    QTableView *IB_Grid1;     // the notes: Data, CPF/CNPJ, Nome, Valor Nota, N.Fiscal, Selecionar
    QTableView *IB_Grid2;     // the current note's items
    QPlainTextEdit *MemoLog;
    QPlainTextEdit *MemoRespWB;
    QPlainTextEdit *WebBrowser1; // the XML shown
    QPushButton *BtnEnviar;      // "Enviar Notas Selecionadas"
    QPushButton *BitBtn1;        // "Apagar Notas Selecionadas"
    QPushButton *BtnStatus;      // "Status WebService"
    QPushButton *BtnConfigurar;  // "Configurações"
    QPushButton *BtnFechar;      // "Fechar"

    void BtnEnviarClick();
    void BitBtn1Click();
    void BtnStatusClick();
    void BtnConfigurarClick();
    // A click on the grid: the tick of "Selecionar" flipped and posted.
    void IB_CheckBox1Click(int linha);
    int NotasSelecionadas();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void PageControl1Change(int pagina);
    void notaMudou();
    void mostraResultado(const ResultadoEnvioNFe &resultado);
    void mostraXml(const QByteArray &xml);
    void atualizaNotas();
    EnvioNFe &envio();

    TDatacliente &dm_;
    std::unique_ptr<EnvioNFe> envio_;
    bool xmlPorCarregar_ = true;
    bool mostrado_ = false;
};

} // namespace dolvero::retaguarda
