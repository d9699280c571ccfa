/*
 * Builds the customer's address panel, one caption and label for each column it takes from the
 * row. The texts are read once, in the constructor, so the panel does not follow later moves of
 * the customer list.
 */
#include "pos/recebimentos/TFrmDetClientes.h"

#include "common/fb/Value.h"

#include <QFormLayout>
#include <QLabel>

namespace dolvero::pos {

TFrmDetClientes::TFrmDetClientes(const fb::Row &cliente, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDetClientes"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Closing deletes the panel, so create it with new and do not touch it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QFormLayout(this);
    const auto linha = [&](const char16_t *legenda, const char *coluna, const char *nome) {
        auto *valor = new QLabel(cliente.string(QString::fromLatin1(coluna)), this);
        valor->setObjectName(QString::fromLatin1(nome));
        layout->addRow(QString::fromUtf16(legenda), valor);
        return valor;
    };
    LblNome = linha(u"Nome:", "NOME", "LblNome");
    LblEndereco = linha(u"Endereço:", "ENDERECORESIDENCIAL", "LblEndereco");
    LblBairro = linha(u"Bairro:", "BAIRRORESIDENCIAL", "LblBairro");
    LblCidade = linha(u"Cidade:", "CIDADERESIDENCIAL", "LblCidade");
    LblEstado = linha(u"Estado:", "ESTADORESIDENCIAL", "LblEstado");
    LblCep = linha(u"CEP:", "CEPRESIDENCIAL", "LblCep");
}

} // namespace dolvero::pos
