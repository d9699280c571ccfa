#pragma once

#include "common/consulta/Consulta.h"

#include <QDialog>

#include <functional>
#include <memory>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace dolvero {
class CertificadoCliente;
}

namespace dolvero::retaguarda {

class ServicosNFe;
class TDatacliente;
class TransporteNFe;
struct RecursosNFe;

// "Manutenção de Notas Fiscais": the NF-e sent or cancelled, all of them, of
// a period of their date or of a number (the filter's values are the
// statement's parameters), with their items. For the current note it
// cancels it at the tax authority (event 110111, signed with the shop's
// certificate), asks the tax authority about the note, its batch's receipt
// and the recipient's registry, shows its DANFE again (with the
// authorisation's protocol) and mails it to its recipient. Every action but
// the filter and the status wants a note in the list ("Nenhuma nota fiscal
// foi selecionada!!!"). The answers go to the page "Resposta do WebService"
// and their XML to "XML Resposta".
//
// A cancellation accepted writes, on the note's row alone and by its
// SEQUENCIAL, STATUSNFE 'C', CANCELADO 'Y' (the stock comes back by the
// invoice's trigger), the event's protocol and the event with its
// registration; a refused one changes nothing. A justification shorter than
// 15 characters, or a note already cancelled, sends nothing.
class TFrmManutencaoNFE : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmManutencaoNFE(TDatacliente &dm, QWidget *parent = nullptr);
    ~TFrmManutencaoNFE() override;

    static const QString NenhumaSelecionada;   // "Nenhuma nota fiscal foi selecionada!!!"
    static const QString DataInvalida;         // "Data Inválida!!!"
    static const QString NumeroInvalido;       // "Número da Nota Fiscal Inválido!!!"
    static const QString ServidorNaoConfigurado; // "Servidor de email não configurado!!! ..."
    static const QString SemEmail;             // "Não existe email cadastrado nesta nota fiscal!!!"
    static const QString JustificativaCurta;   // the justification under 15 characters
    static const QString NotaJaCancelada;      // a note cancelled already

    Consulta &TBNotas;
    Consulta &TBItensNotas;

    QTabWidget *PageControl1; // "Notas Fiscais", "Resposta do WebService", "XML Resposta"
    QRadioButton *RadioButton1; // "Período: De"
    QLineEdit *MaskEdit1;
    QLineEdit *MaskEdit2;       // "até"
    QRadioButton *RadioButton2; // "Número da Nota:"
    QLineEdit *Edit1;
    QRadioButton *RadioButton3; // "Exibir todas as notas"
    QPushButton *BitBtn4;       // "Pesquisar"
    QTableView *IB_Grid1;       // the notes
    QTableView *IB_Grid2;       // their items
    QPlainTextEdit *MemoLog;
    QPlainTextEdit *MemoRespWB;
    QPlainTextEdit *WebBrowser1; // the XML of the answer, or of the current note
    QPushButton *BtnEnviar;      // "Cancelar Nota"
    QPushButton *BitBtn3;        // "Consultar Nota"
    QPushButton *BitBtn6;        // "Consulta Recibo Lote"
    QPushButton *BitBtn7;        // "Consulta Cadastro"
    QPushButton *BitBtn1;        // "Imprimir DANFE"
    QPushButton *BitBtn2;        // "Enviar Email"
    QPushButton *BtnStatus;      // "Status WebService"
    QPushButton *BtnConfigurar;  // "Configurações"
    QPushButton *BitBtn5;        // "Fechar"

    void EscolheFiltro();
    void BitBtn4Click();
    void BtnEnviarClick();
    void BitBtn3Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BtnStatusClick();
    void BtnConfigurarClick();

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The current note's SEQUENCIAL, or the message and nothing.
    std::optional<std::int64_t> notaSelecionada();
    QByteArray xmlDaNota(std::int64_t sequencial);
    // The answer page with its lines and the XML page with the answer's XML.
    void mostraResposta(const QStringList &linhas, const QByteArray &xml);
    void registra(const QString &linha);
    // Runs the call with the button disabled, enabled again whatever happens.
    void comBotao(QPushButton *botao, const std::function<void()> &chamada);
    void paginaMudou(int pagina);

    // The web services with the shop's certificate, made at the first call.
    ServicosNFe &servicos();

    TDatacliente &dm_;
    std::unique_ptr<RecursosNFe> recursos_;
    std::unique_ptr<CertificadoCliente> certificado_;
    std::unique_ptr<TransporteNFe> transporte_;
    std::unique_ptr<ServicosNFe> servicos_;
    Consulta &QXmlNota;
    Consulta &QCancelaNota;
    bool xmlPorCarregar_ = true;
};

} // namespace dolvero::retaguarda
