#pragma once

#include "common/consulta/Consulta.h"
#include "pos/configuracoes/ParametrosTerminal.h"

#include <QDialog>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace dolvero::pos {

class TDatacliente;

// The terminal settings ("Parâmetros Gerais"), opened modally from the
// manager menu: the fiscal printer's port and messages, the fiscal-file
// data, the TEF settings of the terminal's KSAUT row, the serial bar-code
// reader, the cash drawer and the printing options. The values live in
// dolvero.ini and CliSiTef.ini beside the program and in the terminal's
// KSAUT row (the data module's TBCadKSAut).
//
// Only the reader's and the printing pages are shown; the others are loaded
// but out of reach of every key, and "F3 - Gravar" writes only the keys of
// the pages shown (the others stay in the files and the KSAUT row as they
// are). "F3 - Gravar" and "F4 - Cancelar" are
// enabled by any change; the form does not close while they are. Every
// value is checked before anything is written, so a value refused leaves the
// two files and the KSAUT row as they were. When the fiscal printer's
// settings changed, closing the form ends the program so that they take
// effect.
class TParametrosGerais : public QDialog
{
    Q_OBJECT

public:
    explicit TParametrosGerais(TDatacliente &dm, QWidget *parent = nullptr);
    ~TParametrosGerais() override;

    // Pages of PageControl1, in order.
    enum Pagina { PaginaECF = 0, PaginaNFPaulista, PaginaTEF, PaginaLeitor, PaginaGaveta, PaginaImpressora };

    static const QString AlteracoesPendentes; // "Antes de fechar, você deve gravar ou cancelar as alterações!!!"
    static const QString ValorInvalido;       // "Valor Inválido!!!"
    static const QString SistemaSeraFechado;  // "O sistema será fechado para que as novas configurações ..."
    static const QString GavetaAberta;        // "G A V E T A  A B E R T A"
    static const QString GavetaFechada;       // "G A V E T A  F E C H A D A"

    QTabWidget *PageControl1;

    // Page 0 "E.C.F."
    QComboBox *ECFCBXPorta;
    QComboBox *ECFCBXVelocPorta;
    QLineEdit *ECFEdtTimeout;          // whole seconds
    QCheckBox *ECFChkPoucoPapel;       // "Exibir Mensagem de Pouco Papel"
    QCheckBox *ECFChkHorarioVerao;     // "Ativar Horário de Verão do ECF"
    // The printer's row of ECF (read only).
    QLabel *ECFLblMarca;
    QLabel *ECFLblModelo;
    QLabel *ECFLblNumeroSerie;
    QLabel *ECFLblMFAdicional;
    QLabel *ECFLblDataSB;
    QLabel *ECFLblHoraSB;
    QLabel *ECFLblVersaoSB;
    QLabel *ECFLblNumeroUsuario;
    QLabel *ECFLblNumeroCaixa;
    QLabel *ECFLblCadNacional;

    // Page 1 "N.F. Paulista": the fiscal-file data.
    QComboBox *NFPCBXMarca;
    QLineEdit *NFPEdtCodigo;
    QComboBox *NFPCBXModelo;
    QLineEdit *NFPEdtNumeroUsuario;
    QLineEdit *NFPEdtRazaoSocial;
    QLineEdit *NFPEdtEndereco;
    QPushButton *NFPBtnLeituraMF;      // "F11 - Imprimir Leitura da Memória Fiscal ..."

    // Page 2 "T.E.F.": the terminal's KSAUT row.
    QComboBox *TEFCBXTipo;             // "NENHUM", "TEF DEDICADO", "TEF DISCADO" = TEFTIPO 0, 1, 2
    QLabel *TEFLblIPServidor;
    QLineEdit *TEFEdtIPServidor;       // TEFIPSERVIDOR
    QLabel *TEFLblIDLoja;
    QLineEdit *TEFEdtIDLoja;           // TEFIDLOJA
    QLabel *TEFLblIDTerminal;
    QLineEdit *TEFEdtIDTerminal;       // TEFIDTERMINAL
    QLabel *TEFLblPortaPinPad;
    QComboBox *TEFCBXPortaPinPad;      // 01 to 10, CliSiTef.ini

    // Page 3 "Leitor Serial"
    QCheckBox *CHKLeitorSerial;        // "Ativar o uso de leitor de código de barras serial"
    QLabel *LblPortaLeitor;            // "Porta do Leitor:"
    QComboBox *CBXPortaLeitor;

    // Page 4 "Gaveta de Dinheiro"
    QComboBox *CBXTipoGaveta;          // "Nenhuma", "Gaveta ligada no ECF", "Gaveta Serial Garbo", "Gaveta Serial Menno"
    QLabel *LblPortaGaveta;            // "Porta Serial"
    QComboBox *CBXPortaGaveta;         // COM1 to COM9
    QCheckBox *CHKSinalInvertido;      // "Gaveta com sinal invertido"
    QPushButton *BtnTestarGaveta;      // "Testar Status da Gaveta"
    QLabel *LblStatusGaveta;

    // Page 5 "Impressora"
    QCheckBox *CHKImprimeMatricial;    // "Utilizar configuração para impressoras matriciais"
    QCheckBox *CHKImprimeComprovante;  // "Imprimir Comprovantes de venda e recebimentos"
    QLabel *LblPortaImpressora;        // "Porta da Impressora:"
    QComboBox *CBXPortaImpressora;     // LPT1 to LPT3, COM1 to COM6

    QPushButton *BtnGravar;            // "F3 - Gravar"
    QPushButton *BtnCancelar;          // "F4 - Cancelar"

    // The fiscal printer's row (NUMEROSERIE of the data module's printer),
    // the window's own, made from its definition (pos/dados/Consultas.cpp).
    Consulta &TBCadECF;

    // Loads every value from the two files and the KSAUT row and disables
    // both buttons (at creation and by "F4 - Cancelar").
    void Carrega();
    // "F3 - Gravar": checks every value, posts the KSAUT row, writes the two
    // files, tests the drawer of types 1 to 3 and disables both buttons.
    void BtnGravarClick();
    // "F4 - Cancelar": drops the pending changes and loads again.
    void BtnCancelarClick();
    // "Testar Status da Gaveta": activates the drawer and shows its state.
    void BtnTestarGavetaClick();
    void CBXTipoGavetaChange();
    void CHKSinalInvertidoClick();
    // The reader's box or port changed: the sale screen's reader stops.
    void LeitorChange();
    void ImpressoraClick();
    // The TEF page shown or the TEF type changed.
    void TEFCBXTipoChange();
    // Another page became the current one: a hidden page never stays so.
    void PageControl1Change(int pagina);
    // Shown and enabled: within reach of the operator, and written by F3.
    bool paginaAcessivel(int pagina) const;
    // Leaving the time-out: a text that is not a whole number is refused
    // (false) and the focus kept there.
    bool ECFEdtTimeoutExit();
    void ECFChkHorarioVeraoClick();
    void NFPBtnLeituraMFClick();
    void NFPCBXModeloChange();

    // A change: both buttons enabled.
    void Alterou();
    bool alteracoesPendentes() const;

    void reject() override;
    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout, one page each.
    void montaPaginaECF(QWidget &pagina);
    void montaPaginaNFPaulista(QWidget &pagina);
    void montaPaginaTEF(QWidget &pagina);
    void montaPaginaLeitor(QWidget &pagina);
    void montaPaginaGaveta(QWidget &pagina);
    void montaPaginaImpressora(QWidget &pagina);
    void ligaEventos();

    void FormKeyDown(QKeyEvent &evento);
    bool FormCloseQuery();
    void FormClose();

    // What the controls hold, as the file keeps it (drawer port and inverted
    // signal by the type).
    ParametrosTerminal valoresDaTela() const;
    // The first control whose value cannot be written, with its message;
    // nullptr when every value can.
    QWidget *valorRecusado(QString &mensagem) const;
    void recusa(QWidget &controle, const QString &mensagem);
    void habilitaBotoes(bool habilita);
    void carregaTerminal();
    void mostraTipoTEF();
    void testaGaveta();
    // MARCA + " - " + NUMEROSERIE of the printer's row.
    QString descricaoECF() const;
    // The time-out typed: a whole number of seconds, or nothing.
    static std::optional<int> timeoutDigitado(const QString &texto);
    bool ecfMudou() const;
    QString pastaPrograma() const;

    TDatacliente &dm_;
    bool carregando_ = false;
    int paginaMostrada_ = -1;
    bool terminalEncontrado_ = false;
    bool horarioVeraoAtivo_ = false;

    // Remembered at creation, for the close test.
    QString ecfDescricao_;
    QString ecfPorta_;
    int ecfVelocidade_ = 9600;
    int ecfTimeout_ = 3;
};

} // namespace dolvero::pos
