/*
 * Shows dot-matrix lines sheet by sheet and sends them to the printer port on request. The
 * constructor keeps the lines as given in linhas_ and cuts a copy into folhas_, which serves the
 * screen alone; printing uses linhas_. Buttons and page keys all end in mostraPagina(), which sets
 * atual_, the buttons, the label and the text together. The keys arrive through eventFilter(),
 * installed on the dialog and its child widgets.
 */
#include "common/relatorio/VisualizacaoMatricial.h"

#include "common/configuracao/DolveroConfig.h"
#include "common/impressora/ImprimeMatricial.h"
#include "common/impressora/PrintingError.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/relatorio/Listagem.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace dolvero {

namespace {

constexpr QChar AvancoFormulario = u'\f';

// The sheets the printer fills: a form feed opening a line ends the sheet,
// and a sheet holds LinhasFolha lines at most.
std::vector<QStringList> folhasDe(const QStringList &linhas)
{
    // Starts with one sheet, so the result is not empty even without lines; the clamp in
    // mostraPagina() relies on that.
    std::vector<QStringList> folhas(1);
    for (QString linha : linhas) {
        // Several form feeds may open one line: "\f\fTotal" ends the sheet, leaves a blank one and
        // puts "Total" on the next.
        while (linha.startsWith(AvancoFormulario)) {
            linha.remove(0, 1);
            folhas.emplace_back();
        }
        // Tested before the line is added, so 66 lines make one sheet and the 67th opens the
        // second. When that line opens with a form feed, the loop above has just made an empty
        // sheet and no other is added.
        if (folhas.back().size() == VisualizacaoMatricial::LinhasFolha)
            folhas.emplace_back();
        folhas.back() << linha;
    }
    return folhas;
}

} // namespace

// The sheets are cut from linhas_, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so linhas_ must stay declared before folhas_.
VisualizacaoMatricial::VisualizacaoMatricial(QStringList linhas, const QString &nome, QString pastaPrograma,
                                             QWidget *parent)
    : QDialog(parent)
    , linhas_(std::move(linhas))
    , folhas_(folhasDe(linhas_))
    , pastaPrograma_(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("VisualizacaoMatricial"));
    setWindowTitle(nome.isEmpty() ? QStringLiteral("Visualização") : nome);

    BtnPrimeira = new QPushButton(QStringLiteral("Primeira"), this);
    BtnAnterior = new QPushButton(QStringLiteral("Anterior"), this);
    LblPagina = new QLabel(this);
    BtnProxima = new QPushButton(QStringLiteral("Próxima"), this);
    BtnUltima = new QPushButton(QStringLiteral("Última"), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    // Buttons of a QDialog are auto-default, and Enter would press one of them.
    for (QPushButton *botao : {BtnPrimeira, BtnAnterior, BtnProxima, BtnUltima, BtnImprimir, BtnFechar})
        botao->setAutoDefault(false);

    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    Texto = new QPlainTextEdit(this);
    Texto->setObjectName(QStringLiteral("Texto"));
    Texto->setReadOnly(true);
    Texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    Texto->setFont(fonte);
    // The sheet: white, as wide as the printer's line.
    QPalette papel = Texto->palette();
    papel.setColor(QPalette::Base, Qt::white);
    papel.setColor(QPalette::Text, Qt::black);
    Texto->setPalette(papel);
    const QFontMetrics medida(fonte);
    const int margem = int(std::ceil(Texto->document()->documentMargin()));
    // The text does not wrap, so room is made for 96 characters plus the document margin and frame
    // on both sides and the vertical scroll bar. With an M 8 pixels wide, the characters alone
    // take 768.
    Texto->setMinimumWidth(medida.horizontalAdvance(QString(Listagem::LarguraMatricial, u'M')) + 2 * margem
                           + 2 * Texto->frameWidth() + Texto->verticalScrollBar()->sizeHint().width());

    auto *barra = new QHBoxLayout;
    barra->addWidget(BtnPrimeira);
    barra->addWidget(BtnAnterior);
    barra->addWidget(LblPagina);
    barra->addWidget(BtnProxima);
    barra->addWidget(BtnUltima);
    barra->addStretch();
    barra->addWidget(BtnImprimir);
    barra->addWidget(BtnFechar);
    auto *tela = new QVBoxLayout(this);
    tela->addLayout(barra);
    tela->addWidget(Texto);
    resize(sizeHint().width(), 800);

    connect(BtnPrimeira, &QPushButton::clicked, this, safeSlot(this, [this] { mostraPagina(0); }));
    // The handlers may ask for a sheet outside the range, such as -1; mostraPagina() brings it
    // back.
    connect(BtnAnterior, &QPushButton::clicked, this, safeSlot(this, [this] { mostraPagina(atual_ - 1); }));
    connect(BtnProxima, &QPushButton::clicked, this, safeSlot(this, [this] { mostraPagina(atual_ + 1); }));
    connect(BtnUltima, &QPushButton::clicked, this,
            safeSlot(this, [this] { mostraPagina(int(folhas_.size()) - 1); }));
    connect(BtnImprimir, &QPushButton::clicked, this, safeSlot(this, [this] { BtnImprimirClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // The page keys act whichever control has the focus.
    installEventFilter(this);
    // findChildren() finds the widgets that exist now, at any depth, so this comes after the
    // controls are made; one added later would not pass its keys here.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    mostraPagina(0);
}

void VisualizacaoMatricial::mostraPagina(int indice)
{
    // With 3 sheets, index 3 becomes 2 and index -1 becomes 0.
    atual_ = std::clamp(indice, 0, int(folhas_.size()) - 1);
    const bool primeira = atual_ == 0;
    const bool ultima = atual_ == int(folhas_.size()) - 1;
    BtnPrimeira->setEnabled(!primeira);
    BtnAnterior->setEnabled(!primeira);
    BtnProxima->setEnabled(!ultima);
    BtnUltima->setEnabled(!ultima);
    LblPagina->setText(QStringLiteral("Página %1 de %2").arg(atual_ + 1).arg(folhas_.size()));
    // A copy, since the padding below must not reach the sheets that folhas() hands out.
    QStringList folha = folhas_[std::size_t(atual_)];
    while (folha.size() < LinhasFolha)
        folha << QString();
    Texto->setPlainText(folha.join(u'\n'));
}

bool VisualizacaoMatricial::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    // The default case alone clears this. A page key stops here and does not scroll the text;
    // other keys, such as ESC, go on to their control.
    bool tratada = true;
    guardHandler(this, [&] {
        switch (tecla->key()) {
        case Qt::Key_Home: mostraPagina(0); break;
        case Qt::Key_PageUp: mostraPagina(atual_ - 1); break;
        case Qt::Key_PageDown: mostraPagina(atual_ + 1); break;
        case Qt::Key_End: mostraPagina(int(folhas_.size()) - 1); break;
        default: tratada = false; break;
        }
    });
    return tratada || QDialog::eventFilter(alvo, evento);
}

void VisualizacaoMatricial::BtnImprimirClick()
{
    // Trimmed, so a port made of spaces counts as not configured.
    const QString porta = DolveroConfig(pastaPrograma_).portaMatricial().trimmed();
    if (porta.isEmpty()) {
        showNotice(QStringLiteral("Impressora Matricial não configurada neste terminal!!!"));
        return;
    }
    try {
        // Sends linhas_, which still has its form feeds; folhas_ has lost them.
        ImprimeMatricial(linhas_, porta);
    } catch (const PrintingError &erro) {
        showError(QStringLiteral("Falha na Impressão: ") + erro.message());
    }
}

} // namespace dolvero
