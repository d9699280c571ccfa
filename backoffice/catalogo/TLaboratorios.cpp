/*
 * Sets up the laboratory register, with a search by code or name and a single name field, and
 * widens the ENTER handling of the base form to buttons.
 */
#include "backoffice/catalogo/TLaboratorios.h"

#include "backoffice/dados/Consultas.h"
#include "backoffice/dados/TDatacliente.h"
#include "common/janelas/AvancaComEnter.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

namespace dolvero::retaguarda {

TLaboratorios::TLaboratorios(TDatacliente &dm, QWidget *parent)
    : FormularioCadastro(dm, consultas::TBLaboratorios, parent)
{
    setObjectName(QStringLiteral("Laboratorios"));
    setWindowTitle(QStringLiteral("Cadastro de Laboratórios e Fabricantes"));
    mensagemExclusao = QStringLiteral("Confirma a exclusão ?");
    montaPesquisa(u"Digite o código ou nome do laboratório", {{u"CODIGO", u"Código", 70}, {u"NOME", u"Nome"}});
    EditPesquisa->setMaxLength(40);
    pagina(u"Dados").texto(u"NOME", u"Nome", &DBEditNome);
    resize(520, 460);
}

// Buttons are tried before the base filter. Returning true ends the event there, so the button
// never receives the key; other events, and keys that trata does not take, go on to the base
// class.
bool TLaboratorios::eventFilter(QObject *alvo, QEvent *event)
{
    // ENTER moves on from every control here, buttons included.
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractButton *>(alvo)
        && AvancaComEnter::trata(*this, alvo, *static_cast<QKeyEvent *>(event), AvancaComEnter::Alcance::TodoControle))
        return true;
    return FormularioCadastro::eventFilter(alvo, event);
}

} // namespace dolvero::retaguarda
