/*
 * Builds and runs the window that closes a benefit-programme sale, either for confirmation or to
 * show a refusal. The right side is a stack of two pages, the values with the grid and the memo,
 * and which one is hidden decides what F12 may do. A refusal has to be set before the window is
 * shown, since focus moves to the memo only while showing. Keys arrive through the event filter of
 * the grid and the memo or through the window itself, and both ways end in the same handler.
 * Confirming changes the sale screen's total before the window ends.
 */
#include "pos/farmaciapopular/TFechamentoFarmaciaPopular.h"

#include "common/consulta/ModeloConsulta.h"
#include "common/janelas/AparenciaFormulario.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "pos/dados/Consultas.h"
#include "pos/venda/TPDV.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::pos {

namespace {

// The object name is read as Latin-1, so only plain literals such as "Label1" belong there; the
// text may hold accents.
QLabel *rotuloFechamentoFP(QWidget *pai, const char *nome, const QString &texto = {})
{
    auto *r = new QLabel(texto, pai);
    r->setObjectName(QLatin1String(nome));
    return r;
}

} // namespace

TFechamentoFarmaciaPopular::TFechamentoFarmaciaPopular(TPDV &tela, QWidget *parent)
    : QDialog(parent)
    , tela_(tela)
{
    setObjectName(QStringLiteral("FechamentoFarmaciaPopular"));
    makeBorderless(*this);
    setGeometry(12, 165, 780, 374);
    setResult(QDialog::Rejected);
    // Read once, so the sale screen's tag must be set before this window is built. A tag that was
    // never set reads as 0, the first programme.
    const int programa = tela.Image3->property("Tag").toInt();
    const bool epharma = programa == 1;

    auto *esquerda = new QWidget(this);
    esquerda->setObjectName(QStringLiteral("Panel1"));
    Image1 = rotuloFechamentoFP(esquerda, "Image1");
    Image2 = rotuloFechamentoFP(esquerda, "Image2");
    Image3 = rotuloFechamentoFP(esquerda, "Image3");
    Image4 = rotuloFechamentoFP(esquerda, "Image4");
    auto *figuras = new QVBoxLayout(esquerda);
    QLabel *imagens[] = {Image1, Image2, Image3, Image4};
    // The tag is compared and never used as an index, so a value outside 0 to 3 merely leaves all
    // four pictures hidden. With tag 1 only Image2 shows.
    for (int i = 0; i < 4; ++i) {
        imagens[i]->setScaledContents(true);
        imagens[i]->setVisible(i == programa);
        figuras->addWidget(imagens[i], 1);
    }

    auto *direita = new QWidget(this);
    direita->setObjectName(QStringLiteral("Panel2"));
    direita->setStyleSheet(QStringLiteral("QWidget#Panel2 { background: #ffffe1; }"));
    auto *valores = new QWidget(direita);
    IB_Grid1 = gradeLeitura(valores, QStringLiteral("IB_Grid1"));
    IB_Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    namespace c = colunas::TBFPPesqSolicitacao;
    // Both programmes read the same four columns; only the titles of the two share columns change.
    auto *modelo = new ModeloConsulta(
        tela.TBFPPesqSolicitacao,
        {{c::Descricao, QStringLiteral("Descrição"), {}, 262},
         {c::ValorUnitarioPaciente, epharma ? QStringLiteral("Vl.Cliente") : QStringLiteral("Vl.Paciente"),
          QStringLiteral("0.00"), 90},
         {c::ValorUnitarioGoverno, epharma ? QStringLiteral("Vl.Repasse") : QStringLiteral("Vl.Governo"),
          QStringLiteral("0.00"), 90},
         {c::QuantidadeIntegral, QStringLiteral("Quantidade"), QStringLiteral("0.000"), 80}},
        IB_Grid1);
    modelo->acompanha(*IB_Grid1);
    Label1 = rotuloFechamentoFP(valores, "Label1",
                                epharma ? QStringLiteral("VALOR DO REPASSE (E-PHARMA):")
                                        : QStringLiteral("PARCELA PAGA PELO GOVERNO:"));
    Label2 = rotuloFechamentoFP(valores, "Label2",
                                epharma ? QStringLiteral("VALOR A RECEBER DO CLIENTE:")
                                        : QStringLiteral("PARCELA PAGA PELO PACIENTE:"));
    // Both amounts stay at zero until they are set from outside: nothing in this class writes to
    // them again.
    StaticText1 = rotuloFechamentoFP(valores, "StaticText1", QStringLiteral("R$ 0,00"));
    StaticText2 = rotuloFechamentoFP(valores, "StaticText2", QStringLiteral("R$ 0,00"));
    for (QLabel *valor : {StaticText1, StaticText2})
        valor->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    Panel4 = rotuloFechamentoFP(valores, "Panel4", QStringLiteral("F12 - Confirmar a venda"));
    Panel5 = rotuloFechamentoFP(valores, "Panel5", QStringLiteral("ESC - Cancelar a venda"));
    auto *colunaValores = new QVBoxLayout(valores);
    colunaValores->addWidget(IB_Grid1, 1);
    auto *totais = new QHBoxLayout;
    totais->addWidget(Label1);
    totais->addWidget(StaticText1, 1);
    totais->addWidget(Label2);
    totais->addWidget(StaticText2, 1);
    colunaValores->addLayout(totais);
    auto *teclas = new QHBoxLayout;
    teclas->addWidget(Panel4, 1);
    teclas->addWidget(Panel5, 1);
    colunaValores->addLayout(teclas);

    Memo1 = new QPlainTextEdit(direita);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // The stack hides the page that is not current, so Memo1 counts as hidden until a refusal is
    // shown.
    direita_ = new QStackedLayout(direita);
    direita_->addWidget(valores);
    direita_->addWidget(Memo1);
    direita_->setCurrentWidget(valores);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(esquerda, 1);
    layout->addWidget(direita, 4);

    // The grid and the memo would keep ESC and F12 from the window.
    for (QWidget *controle : std::initializer_list<QWidget *>{IB_Grid1, Memo1})
        controle->installEventFilter(this);
}

void TFechamentoFarmaciaPopular::MostraRecusa(const QStringList &linhas)
{
    // Changing the page hides only the grid's parent, which isHidden() on the grid does not
    // report. The explicit hide is what F12's test sees.
    IB_Grid1->hide();
    Memo1->setPlainText(linhas.join(u'\n'));
    direita_->setCurrentWidget(Memo1);
}

bool TFechamentoFarmaciaPopular::tecla(int key)
{
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key != Qt::Key_F12)
        return false;
    // Over a refusal nothing is confirmed.
    if (!IB_Grid1->isHidden() && Memo1->isHidden()) {
        // The amount to charge is replaced before the window ends, so the opener finds it in
        // place. For a sale of 30.00 with a patient's share of 3.00, TotalVenda becomes 3.00.
        tela_.TotalVenda = tela_.TotalPacienteFP;
        accept();
    }
    // F12 counts as taken even over a refusal, so it goes no further.
    return true;
}

bool TFechamentoFarmaciaPopular::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        bool tomou = false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // tomou is set only when the handler returns, so a key whose handling threw is not
        // reported as taken.
        guardHandler(this, [&] { tomou = tecla(key); });
        if (tomou)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFechamentoFarmaciaPopular::keyPressEvent(QKeyEvent *event)
{
    bool tomou = false;
    guardHandler(this, [&] { tomou = tecla(event->key()); });
    if (!tomou)
        QDialog::keyPressEvent(event);
}

void TFechamentoFarmaciaPopular::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With the focus on the memo, the arrow keys scroll a long refusal.
    if (!Memo1->isHidden())
        Memo1->setFocus(Qt::OtherFocusReason);
}

} // namespace dolvero::pos
