/*
 * Draws the pages of a finished report on the screen one at a time and passes them on to be
 * printed or saved as PDF. Page buttons and keys go through mostraPagina(), which sets atual_ and
 * calls desenha(); a zoom change, by the box or by mudaZoom(), reaches desenha() through the
 * signal of CbZoom. desenha() renders the current page into a new image from atual_ and zoom().
 * Printing and saving take all the pages and do not depend on the page or zoom shown.
 */
#include "common/relatorio/VisualizacaoRelatorio.h"

#include "common/relatorio/DesenhoPagina.h"
#include "common/relatorio/SaidaRelatorio.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace dolvero {

namespace {

constexpr double Zooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
// An index into Zooms, here 1.0; it has to follow if the list changes.
constexpr int ZoomInicial = 2;

} // namespace

VisualizacaoRelatorio::VisualizacaoRelatorio(Paginas paginas, const QString &nome, QWidget *parent)
    : QDialog(parent), paginas_(std::move(paginas)), nome_(nome)
{
    // A report without pages shows one blank A4 sheet. From here on paginas_ has at least one
    // page, which the clamp in mostraPagina() and the index in desenha() need.
    if (paginas_.empty())
        paginas_.push_back(PaginaRelatorio{QSizeF(210, 297), {}});
    setWindowTitle(nome.isEmpty() ? QStringLiteral("Visualização") : nome);
    resize(900, 800);

    BtnPrimeira = new QPushButton(QStringLiteral("Primeira"), this);
    BtnAnterior = new QPushButton(QStringLiteral("Anterior"), this);
    LblPagina = new QLabel(this);
    BtnProxima = new QPushButton(QStringLiteral("Próxima"), this);
    BtnUltima = new QPushButton(QStringLiteral("Última"), this);
    CbZoom = new QComboBox(this);
    // The label is for reading; the factor travels as the item's data, which zoom() returns: 0.75
    // shows as "75%".
    for (double z : Zooms)
        CbZoom->addItem(QStringLiteral("%1%").arg(std::lround(z * 100)), z);
    // Set before the signal is connected: desenha() would otherwise run now, before Imagem is
    // made.
    CbZoom->setCurrentIndex(ZoomInicial);
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnSalvarPdf = new QPushButton(QStringLiteral("Salvar &PDF"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *botao : {BtnPrimeira, BtnAnterior, BtnProxima, BtnUltima, BtnImprimir, BtnSalvarPdf, BtnFechar})
        botao->setAutoDefault(false);

    // Made without a parent, as setWidget() below gives it to the scroll area, which then owns it.
    Imagem = new QLabel;
    Imagem->setAlignment(Qt::AlignCenter);
    Area = new QScrollArea(this);
    Area->setWidget(Imagem);
    // Lets the label fill the visible area, so a page smaller than it is centred; a larger one
    // scrolls.
    Area->setWidgetResizable(true);
    Area->setBackgroundRole(QPalette::Dark);

    auto *barra = new QHBoxLayout;
    barra->addWidget(BtnPrimeira);
    barra->addWidget(BtnAnterior);
    barra->addWidget(LblPagina);
    barra->addWidget(BtnProxima);
    barra->addWidget(BtnUltima);
    barra->addSpacing(12);
    barra->addWidget(CbZoom);
    barra->addStretch();
    barra->addWidget(BtnImprimir);
    barra->addWidget(BtnSalvarPdf);
    barra->addWidget(BtnFechar);
    auto *tela = new QVBoxLayout(this);
    tela->addLayout(barra);
    tela->addWidget(Area);

    connect(BtnPrimeira, &QPushButton::clicked, this, safeSlot(this, [this] { mostraPagina(0); }));
    connect(BtnAnterior, &QPushButton::clicked, this, safeSlot(this, [this] { mostraPagina(atual_ - 1); }));
    connect(BtnProxima, &QPushButton::clicked, this, safeSlot(this, [this] { mostraPagina(atual_ + 1); }));
    connect(BtnUltima, &QPushButton::clicked, this,
            safeSlot(this, [this] { mostraPagina(int(paginas_.size()) - 1); }));
    connect(CbZoom, &QComboBox::currentIndexChanged, this, safeSlot(this, [this] { desenha(); }));
    connect(BtnImprimir, &QPushButton::clicked, this, safeSlot(this, [this] { BtnImprimirClick(); }));
    connect(BtnSalvarPdf, &QPushButton::clicked, this, safeSlot(this, [this] { BtnSalvarPdfClick(); }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // The page and zoom keys act whichever control has the focus.
    installEventFilter(this);
    // Runs once the controls exist, as it reaches the present children only. The filter sees a key
    // before the control does, so Home and End on CbZoom turn the page instead of choosing a zoom.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);
    mostraPagina(0);
}

double VisualizacaoRelatorio::zoom() const
{
    return CbZoom->currentData().toDouble();
}

void VisualizacaoRelatorio::mostraPagina(int indice)
{
    atual_ = std::clamp(indice, 0, int(paginas_.size()) - 1);
    const bool primeira = atual_ == 0;
    const bool ultima = atual_ == int(paginas_.size()) - 1;
    BtnPrimeira->setEnabled(!primeira);
    BtnAnterior->setEnabled(!primeira);
    BtnProxima->setEnabled(!ultima);
    BtnUltima->setEnabled(!ultima);
    LblPagina->setText(QStringLiteral("Página %1 de %2").arg(atual_ + 1).arg(paginas_.size()));
    desenha();
}

void VisualizacaoRelatorio::mudaZoom(int passo)
{
    // Stops at both ends of the list: from 150% one step up gives 200%, and a second changes
    // nothing. The signal comes with a real change of index, so no redraw happens at the ends.
    CbZoom->setCurrentIndex(std::clamp(CbZoom->currentIndex() + passo, 0, CbZoom->count() - 1));
}

void VisualizacaoRelatorio::desenha()
{
    const PaginaRelatorio &pagina = paginas_[std::size_t(atual_)];
    // Logical pixels per millimetre. At 100% and 96 dpi this is 3.78, so a page 210 mm wide takes
    // 793.7 pixels, rounded up to 794; on a screen of ratio 2 the image is 1588 pixels wide.
    const double porMm = zoom() * logicalDpiX() / 25.4;
    const double proporcao = devicePixelRatioF();
    QImage imagem(int(std::ceil(pagina.tamanho.width() * porMm * proporcao)),
                  int(std::ceil(pagina.tamanho.height() * porMm * proporcao)), QImage::Format_RGB32);
    // Set before the painter opens: it then works in logical pixels, which is why desenhaPagina()
    // gets porMm without the ratio.
    imagem.setDevicePixelRatio(proporcao);
    // A new QImage holds undefined pixels, so the paper is painted first.
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image is turned into a pixmap.
        QPainter pintor(&imagem);
        pintor.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        desenhaPagina(pintor, pagina, porMm, porMm);
    }
    Imagem->setPixmap(QPixmap::fromImage(imagem));
}

bool VisualizacaoRelatorio::eventFilter(QObject *alvo, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(alvo, evento);
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    bool tratada = true;
    guardHandler(this, [&] {
        switch (tecla->key()) {
        case Qt::Key_Home: mostraPagina(0); break;
        case Qt::Key_PageUp: mostraPagina(atual_ - 1); break;
        case Qt::Key_PageDown: mostraPagina(atual_ + 1); break;
        case Qt::Key_End: mostraPagina(int(paginas_.size()) - 1); break;
        case Qt::Key_Plus: mudaZoom(+1); break;
        case Qt::Key_Minus: mudaZoom(-1); break;
        default: tratada = false; break;
        }
    });
    return tratada || QDialog::eventFilter(alvo, evento);
}

void VisualizacaoRelatorio::BtnImprimirClick()
{
    imprimeNaImpressora(paginas_, nome_, EscolhaImpressora::PeloDialogo, this);
}

void VisualizacaoRelatorio::BtnSalvarPdfClick()
{
    QFileDialog dialogo(this, QStringLiteral("Salvar como PDF"));
    // The dialog's own overwrite question is off because askYesNo() asks it below.
    dialogo.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setNameFilter(QStringLiteral("Arquivos PDF (*.pdf)"));
    // Completes the typed name, "vendas" to "vendas.pdf", so the check for an existing file sees
    // the name that will be written.
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    if (!nome_.isEmpty())
        dialogo.selectFile(nome_ + QStringLiteral(".pdf"));
    if (DialogHost::exec(dialogo) != ModalResult::Ok)
        return;
    const QString arquivo = dialogo.selectedFiles().value(0);
    if (arquivo.isEmpty())
        return;
    // Answering no gives up the saving; the file dialog does not come back.
    if (QFileInfo::exists(arquivo)
        && !askYesNo(QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo ?").arg(arquivo)))
        return;
    salvaPdf(paginas_, arquivo, nome_);
}

} // namespace dolvero
