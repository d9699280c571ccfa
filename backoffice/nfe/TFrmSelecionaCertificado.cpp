/*
 * Shows the digital certificates in a grid, imports further ones from a PKCS#12 file and keeps the
 * serial number of the one chosen. mostraCertificados fills lista_ and the grid's model in the
 * same order, so a row number is valid for both, and linhaAtual is where that number is checked.
 * The button, a double click and Enter in the grid all go through BtnSelecionarClick, which stores
 * the serial number before it accepts the dialog.
 */
#include "backoffice/nfe/TFrmSelecionaCertificado.h"

#include "common/janelas/DialogHost.h"
#include "common/janelas/GradeLeitura.h"
#include "common/janelas/HandlerGuard.h"
#include "common/rede/ErroRede.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace dolvero::retaguarda {

const QString TFrmSelecionaCertificado::PerguntaSenha = QStringLiteral("Senha do certificado digital:");
const QString TFrmSelecionaCertificado::NaoImportado = QStringLiteral("O certificado não foi importado: %1!!!");

namespace {

// The day is that of the local clock: at UTC-3, 01:00 UTC on 1 January gives 31 December. An
// invalid date leaves the cell empty.
QString dia(const QDateTime &momento)
{
    return momento.isValid() ? momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TFrmSelecionaCertificado::TFrmSelecionaCertificado(CertificadosDigitais &certificados, QWidget *parent)
    : QDialog(parent), certificados_(certificados)
{
    setObjectName(QStringLiteral("FrmSelecionaCertificado"));
    setWindowTitle(QStringLiteral("Seleção de Certificado Digital"));

    GradeCertificados = gradeLeitura(this, QStringLiteral("GradeCertificados"));
    modelo_ = new QStandardItemModel(0, 4, GradeCertificados);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Titular"), QStringLiteral("Número de Série"),
                                        QStringLiteral("Válido de"), QStringLiteral("Válido até")});
    GradeCertificados->setModel(modelo_);
    GradeCertificados->setColumnWidth(0, 300);
    GradeCertificados->setColumnWidth(1, 180);
    GradeCertificados->setColumnWidth(2, 80);
    GradeCertificados->installEventFilter(this);

    BtnImportar = new QPushButton(QStringLiteral("&Importar Certificado"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    BtnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), this);
    BtnSelecionar->setObjectName(QStringLiteral("BtnSelecionar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. With that off,
    // Enter in the grid is left to eventFilter.
    for (QPushButton *botao : {BtnImportar, BtnSelecionar, BtnCancelar})
        botao->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnImportar);
    botoes->addStretch(1);
    botoes->addWidget(BtnSelecionar);
    botoes->addWidget(BtnCancelar);
    auto *corpo = new QVBoxLayout(this);
    corpo->addWidget(GradeCertificados);
    corpo->addLayout(botoes);

    connect(BtnImportar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnImportarClick(); }));
    connect(BtnSelecionar, &QPushButton::clicked, this, safeSlot(this, [this] { BtnSelecionarClick(); }));
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(GradeCertificados, &QTableView::doubleClicked, this, safeSlot(this, [this] { BtnSelecionarClick(); }));

    // The grid, its model and the buttons must exist by now, since this call fills the rows, sets
    // the current one and enables or disables BtnSelecionar.
    mostraCertificados();
    mostraLinhas(*GradeCertificados, 5);
    mostraTodasAsColunas(*GradeCertificados);
    GradeCertificados->setFocus(Qt::OtherFocusReason);
}

// Reads the list afresh and rebuilds the rows, making current the one whose serial number is
// atual. Without a match the first row becomes current; an empty list has none.
void TFrmSelecionaCertificado::mostraCertificados(const QString &atual)
{
    lista_ = certificados_.lista();
    modelo_->removeRows(0, modelo_->rowCount());
    int linhaAtual = lista_.empty() ? -1 : 0;
    for (const CertificadoDigital &certificado : lista_) {
        // The row isn't appended yet, so rowCount() is the index it is about to get: for the third
        // certificate it is 2. Should a serial number repeat, the last match wins.
        if (certificado.numeroSerie == atual)
            linhaAtual = modelo_->rowCount();
        modelo_->appendRow({new QStandardItem(certificado.titular), new QStandardItem(certificado.numeroSerie),
                            new QStandardItem(dia(certificado.validoDe)),
                            new QStandardItem(dia(certificado.validoAte))});
    }
    // Removing the rows dropped the previous current index, so it is set again, and before
    // habilitaSelecao, which depends on it.
    if (linhaAtual >= 0)
        GradeCertificados->setCurrentIndex(modelo_->index(linhaAtual, 0));
    habilitaSelecao();
}

void TFrmSelecionaCertificado::habilitaSelecao()
{
    BtnSelecionar->setEnabled(linhaAtual() >= 0);
}

// Gives -1 when there is no current row or it lies beyond lista_, so any other result can index
// the list: with three certificates, 0 to 2.
int TFrmSelecionaCertificado::linhaAtual() const
{
    const QModelIndex atual = GradeCertificados->currentIndex();
    return atual.isValid() && atual.row() < int(lista_.size()) ? atual.row() : -1;
}

// Asks for the file and then its password; cancelling either one leaves the list as it was. After
// an import the list is read again with the new certificate as the current row.
void TFrmSelecionaCertificado::BtnImportarClick()
{
    QFileDialog arquivo(this, QStringLiteral("Selecione o certificado digital"));
    arquivo.setOption(QFileDialog::DontUseNativeDialog);
    arquivo.setFileMode(QFileDialog::ExistingFile);
    arquivo.setNameFilters({QStringLiteral("Certificados PKCS#12 (*.pfx *.p12 *.PFX *.P12)"),
                            QStringLiteral("Todos os Arquivos (*)")});
    // front() below needs at least one name, so an accepted dialog with no selection ends here
    // too.
    if (DialogHost::exec(arquivo) != ModalResult::Ok || arquivo.selectedFiles().isEmpty())
        return;
    const QString caminho = arquivo.selectedFiles().front();

    QInputDialog senha(this);
    senha.setObjectName(QStringLiteral("SenhaCertificado"));
    senha.setWindowTitle(windowTitle());
    senha.setLabelText(PerguntaSenha);
    senha.setTextEchoMode(QLineEdit::Password);
    if (DialogHost::exec(senha) != ModalResult::Ok)
        return;

    try {
        const CertificadoDigital importado = certificados_.importa(caminho, senha.textValue());
        mostraCertificados(importado.numeroSerie);
    } catch (const ErroRede &erro) {
        // When importa fails with ErroRede the list isn't reloaded, so the rows and the current
        // one stay, and the notice carries the error's reason.
        showNotice(NaoImportado.arg(erro.motivo()));
    }
    GradeCertificados->setFocus(Qt::OtherFocusReason);
}

void TFrmSelecionaCertificado::BtnSelecionarClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    // Stored before accept() so that it is already set when the dialog closes; cancelling goes
    // straight to reject and doesn't touch it.
    numeroSerie_ = lista_[std::size_t(linha)].numeroSerie;
    accept();
}

bool TFrmSelecionaCertificado::eventFilter(QObject *alvo, QEvent *evento)
{
    if (alvo == GradeCertificados && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // This call doesn't come through a safeSlot connection, so it gets its own guard. The
            // key is consumed even when no row is current. Return and the keypad's Enter are
            // separate key codes in Qt, hence both tests.
            guardHandler(this, [this] { BtnSelecionarClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

} // namespace dolvero::retaguarda
