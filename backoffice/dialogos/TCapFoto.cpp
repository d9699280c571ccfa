/*
 * Takes a picture from a chosen file to the photo folder and on to the form behind the dialog. The
 * first button picks a file into arquivo_ and previews it; the second works out the target name,
 * copies the file there, removes the original if asked, hands the stored photo to the parent and
 * closes. The parent plays two parts through dynamic_cast: its current row gives the code for the
 * name, and its photo area receives the result.
 */
#include "backoffice/dialogos/TCapFoto.h"

#include "backoffice/servicos/FotosClientes.h"
#include "backoffice/dados/TDatacliente.h"
#include "backoffice/dialogos/FotoFuncionario.h"
#include "common/fb/FbError.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"
#include "common/configuracao/GravaArquivo.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

namespace dolvero::retaguarda {

ModoFoto ModoCapFoto = ModoFoto::Cliente;

const QString TCapFoto::ManterOriginal = QStringLiteral("Deseja manter o arquivo original ?");

namespace {

// Gives the integer in the current row's column. It throws when there is no dataset or the column
// yields no integer, so that no photo is named without its code.
std::int64_t codigoAtual(const Consulta *consulta, const char *coluna)
{
    const std::optional<std::int64_t> codigo =
        consulta ? fb::toInteger(consulta->campo(QLatin1String(coluna))) : std::nullopt;
    if (!codigo)
        throw fb::FbError(QStringLiteral("Nenhum registro selecionado para a foto!!!"));
    return *codigo;
}

// Copies the whole file over the target at once: the target is replaced
// only when every byte was written, and stays as it was otherwise.
void copiaArquivo(const QString &origem, const QString &destino)
{
    QFile entrada(origem);
    if (!entrada.open(QIODevice::ReadOnly))
        throw fb::FbError(QStringLiteral("Não foi possível ler o arquivo %1!!!").arg(origem));
    const QByteArray dados = entrada.readAll();
    entrada.close();
    if (!gravaArquivoInteiro(destino, dados))
        throw fb::FbError(QStringLiteral("Não foi possível gravar a foto em %1!!!").arg(destino));
}

// Compares the paths with links and relative parts resolved. canonicalFilePath is empty for a file
// that does not exist, so a target not yet written never counts as the same file.
bool mesmoArquivo(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

// The mode is copied here, so a later change of ModoCapFoto does not affect a dialog already open.
TCapFoto::TCapFoto(TDatacliente &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , dm_(dm)
    , modo_(ModoCapFoto)
{
    setObjectName(QStringLiteral("CapFoto"));
    setWindowTitle(QStringLiteral("Captura de  Fotos"));
    setAttribute(Qt::WA_DeleteOnClose);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Image1->setFixedSize(240, 300);
    // Matters at natural size: a picture larger than the label then shows its top left part.
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CheckBox1 = new QCheckBox(QStringLiteral("Exibir tamanho natural"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setEnabled(false);
    BitBtn1 = new QPushButton(QStringLiteral("&Localizar a Foto"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("&Selecionar Foto"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setEnabled(false);
    // QDialog would otherwise let Enter press one of these buttons as its default.
    for (QPushButton *botao : {BitBtn1, BitBtn2})
        botao->setAutoDefault(false);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setDefaultSuffix(QStringLiteral("bmp"));
    OpenDialog1->setNameFilters({QStringLiteral("Imagens (*.bmp *.jpg *.jpeg *.png)"), QStringLiteral("Todos (*)")});

    auto *botoes = new QVBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    botoes->addWidget(CheckBox1);
    botoes->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Image1);
    layout->addLayout(botoes);

    connect(BitBtn1, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, safeSlot(this, [this] { BitBtn2Click(); }));
    connect(CheckBox1, &QCheckBox::clicked, this, safeSlot(this, [this] { CheckBox1Click(); }));
}

void TCapFoto::BitBtn1Click()
{
    // Cancelling returns before arquivo_ changes, so an earlier choice and its preview stay in
    // force.
    if (DialogHost::exec(*OpenDialog1) != ModalResult::Ok)
        return;
    const QStringList escolhidos = OpenDialog1->selectedFiles();
    if (escolhidos.isEmpty())
        return;
    arquivo_ = escolhidos.front();
    BitBtn2->setEnabled(true);
    CheckBox1->setEnabled(true);
    mostraImagem();
}

void TCapFoto::mostraImagem()
{
    // A file that cannot be read as a picture gives a null pixmap, which CheckBox1Click shows as
    // an empty box of the standard size.
    const QPixmap imagem(arquivo_);
    Image1->setPixmap(imagem);
    CheckBox1Click();
}

void TCapFoto::CheckBox1Click()
{
    const bool natural = CheckBox1->isChecked();
    Image1->setScaledContents(!natural);
    // boundedTo takes the smaller value for each side, so a 1200 x 300 picture gets a 640 x 300
    // label and is cut off on the right, not shrunk.
    if (natural && !Image1->pixmap().isNull())
        Image1->setFixedSize(Image1->pixmap().size().boundedTo(QSize(640, 480)));
    else
        Image1->setFixedSize(240, 300);
}

QString TCapFoto::destino() const
{
    const QString pasta = fb::toText(dm_.TBPadrao.campo(QStringLiteral("DIRETORIOFOTOS"))).value_or(QString());
    const QString sufixo = QFileInfo(arquivo_).suffix();
    // suffix() comes without its dot: foto.jpg gives .jpg, while a name with no suffix gets no
    // stray dot.
    const QString extensao = sufixo.isEmpty() ? QString() : QLatin1Char('.') + sufixo;
    // The rows are those of the form that opened the dialog.
    const auto *clientes = dynamic_cast<const FotosClientes *>(parentWidget());
    // Both casts give null when there is no parent or it lacks the interface; codigoAtual turns
    // that into its error.
    const auto *funcionarios = dynamic_cast<const FotoFuncionario *>(parentWidget());
    switch (modo_) {
    case ModoFoto::Cliente:
        return nomeFoto(modo_, pasta, codigoAtual(clientes ? clientes->clientesDaFoto() : nullptr, "CODIGO"), 0,
                        extensao);
    case ModoFoto::Autorizado:
        return nomeFoto(modo_, pasta, codigoAtual(clientes ? clientes->clientesDaFoto() : nullptr, "CODIGO"),
                        codigoAtual(clientes ? clientes->autorizadosDaFoto() : nullptr, "NUMERO"), extensao);
    case ModoFoto::Funcionario:
        return nomeFoto(modo_, pasta, codigoAtual(funcionarios ? &funcionarios->funcionariosDaFoto() : nullptr, "CODIGO"),
                        0, extensao);
    }
    return {};
}

void TCapFoto::BitBtn2Click()
{
    if (arquivo_.isEmpty())
        return;
    // destino() reads the photo folder from this table, so it is opened first. The name is settled
    // before the question and the copy: a missing current row throws with nothing yet asked or
    // changed.
    dm_.TBPadrao.abre();
    const QString nome = destino();
    // Any answer other than No keeps the original.
    const bool manter = DialogHost::message(MessageRequest{MessageKind::Information, messageCaption(), ManterOriginal,
                                                           {ModalResult::Yes, ModalResult::No}}) != ModalResult::No;
    const bool proprio = mesmoArquivo(arquivo_, nome);
    if (!proprio)
        copiaArquivo(arquivo_, nome);
    // The original goes only once its copy stands, and never when it is
    // the photo itself.
    if (!manter && !proprio)
        QFile::remove(arquivo_);
    atualizaChamador(nome);
    endModal(*this, ModalResult::Ok);
}

// Reads the photo back from disk, so the form shows what was stored. The image lives only for this
// call, so a form that receives its address must copy it, not keep the pointer.
void TCapFoto::atualizaChamador(const QString &gravado)
{
    const QImage foto(gravado);
    QWidget *dono = parentWidget();
    if (!dono)
        return;
    switch (modo_) {
    case ModoFoto::Cliente:
        if (auto *cliente = dynamic_cast<FotosClientes *>(dono))
            cliente->mostraFotoCliente(&foto);
        break;
    case ModoFoto::Autorizado:
        if (auto *cliente = dynamic_cast<FotosClientes *>(dono))
            cliente->mostraFotoAutorizado(&foto);
        break;
    case ModoFoto::Funcionario:
        if (auto *funcionario = dynamic_cast<FotoFuncionario *>(dono))
            funcionario->mostraFotoFuncionario(foto);
        break;
    }
}

} // namespace dolvero::retaguarda
