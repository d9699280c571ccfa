#pragma once

#include "common/consulta/Consulta.h"
#include "common/consulta/Transacao.h"
#include "common/fechamento/SessaoCaixa.h"
#include "common/fechamento/SinteticoCaixa.h"
#include "common/fechamento/TotaisCaixa.h"
#include "common/login/UsuarioSessao.h"
#include "common/relatorio/Relatorio.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace dolvero {

class ModeloConsulta;

// "Fechamento do Caixa": the summary of one till session. The sessions of a
// period are listed (with every open one); the chosen one shows its cash
// book, its cash position and its sales and receipts, and prints as the
// analytic report or as the synthetic text for roll printers. It only reads.
//
// Both programs compile it. The point of sale opens it from the cashier menu
// limited to the session user's sessions (`flag` stays true, as created);
// the back office opens it for every operator by clearing `flag` before it
// shows:
//     ChamaFormulario("TFechaCaixa", ModoFormulario::Mostra, this,
//                     [](QWidget &f) { static_cast<TFechaCaixa &>(f).flag = false; });
class TFechaCaixa : public QDialog
{
    Q_OBJECT

public:
    // conexao: the program's connection; usuario: the session user;
    // pastaPrograma: the folder of dolvero.ini (the dot-matrix printer).
    TFechaCaixa(fb::Attachment &conexao, std::optional<UsuarioSessao> usuario, QString pastaPrograma,
                QWidget *parent = nullptr);
    ~TFechaCaixa() override;

    // True: only the session user's sessions; false: every operator's.
    bool flag = true;

    QLineEdit *MaskEdit1;         // "De"
    QLineEdit *MaskEdit2;         // "até"
    QPushButton *BtnPesquisa;     // runs the search
    QComboBox *CBSessao;          // "Selecione a sessão desejada"
    QLabel *LblOperador;          // "TODOS OS OPERADORES" or the session user's name
    QTableView *DBGrid1;          // the cash book of the session
    QLabel *LblTroco;
    QLabel *LblReforco;
    QLabel *LblDinheiro;
    QLabel *LblCheque;
    QLabel *LblTotalBruto;
    QLabel *LblRetiradas;
    QLabel *LblValorEmCaixa;
    QLabel *LblCartao;
    QLabel *LblTotalRealizado;
    QLabel *LblVendasVista;
    QLabel *LblVendasPrazo;
    QLabel *LblTituloFarmPopular; // "Farm. Popular:", only for the BREVATINA edition
    QLabel *LblFarmPopular;
    QLabel *LblTotalVendas;
    QLabel *LblRecebimentos;
    QLabel *LblEntradas;
    QLabel *LblCancelamentos;
    QPushButton *BtnAtualizarValores; // "Atualizar Valores"
    QPushButton *BtnAnalitico;        // "Analítico"
    QPushButton *BtnSintetico;        // "Sintético"
    QPushButton *BtnFechar;           // "&Fechar"

    Transacao IBTFechamento; // read-only, read committed
    Consulta TBSessao;       // the sessions listed
    Consulta QMovimentoCaixa;
    Consulta QuerySoma;      // the totals, one statement after the other
    Consulta QResumoVista;
    Consulta QResumoPrazo;
    Consulta QResumoRecebimentos;
    Consulta QResumoCartao;
    Consulta QResumoCheques;
    Consulta QResumoReforco;
    Consulta QResumoRetiradas;
    Consulta QResumoFarmaPopVista;
    Consulta QResumoFarmaPopPrazo;
    Consulta QResumoCancVendas;
    Consulta QResumoCancRec;

    // The lines of the last synthetic printout.
    QStringList Memo1;

    // The search: both dates must be valid ("Data Inicial inválida!!!",
    // "Data Final inválida!!!"); the sessions are read again and the first
    // one is chosen.
    void Pesquisa();
    // A session was chosen in the list: its values are read; the buttons
    // that need a session are enabled only when one is listed.
    void CBSessaoChange();
    // Reads the cash book and the totals of the chosen session (all zero
    // when none is listed) and shows them.
    void AtualizarValores();
    // Opens the detail queries of the chosen session.
    void AbreDetalhes();
    // The analytic report of the chosen session (its detail queries opened
    // again), laid out over the form's queries.
    Relatorio frxReport1();
    // The analytic report in the preview.
    void Analitico();
    // The synthetic text: raw on the terminal's dot-matrix port
    // (PortaMatricial of dolvero.ini) when ImprimeMatricial is set, else
    // through the text report on the default printer, each line after
    // MargemTexto blanks. A terminal without a port gets "Impressora
    // Matricial não configurada neste terminal!!!" and no printout.
    void Sintetico();
    static constexpr int MargemTexto = 6;

    // The chosen session; none when the list is empty.
    std::optional<SessaoCaixa> sessaoEscolhida() const;
    const TotaisCaixa &totais() const { return totais_; }
    // The summary as the labels show it now.
    ResumoTela resumoTela() const;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaTela();
    void preencheLista();
    void mostraTotais();
    void fechaConsultas() noexcept;
    void parametrosDaSessao(Consulta &consulta);

    fb::Attachment &conexao_;
    std::optional<UsuarioSessao> usuario_;
    QString pastaPrograma_;
    ModeloConsulta *modeloMovimento_ = nullptr;
    TotaisCaixa totais_;
    bool mostrado_ = false;
};

} // namespace dolvero
