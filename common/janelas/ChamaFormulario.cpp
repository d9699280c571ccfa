/*
 * Opens forms by class name through a registry of factories, and reuses a form that exists
 * already. ChamaFormulario first searches the top-level widgets; only when none matches does it
 * call the factory, run the caller's preparation and set how long the form lives. Both paths then
 * meet at the end, where the form is shown modally through DialogHost or brought to the front
 * modeless. The registry is one map shared by the whole program, so a class has to be registered
 * before it is asked for.
 */
#include "common/janelas/ChamaFormulario.h"

#include "common/janelas/CursorEspera.h"
#include "common/janelas/HandlerGuard.h"
#include "common/processo/LogPrograma.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>

#include <map>
#include <utility>

namespace dolvero {

namespace {

// A static inside the function is built on first use, so a registration made during static
// initialisation finds the map ready.
std::map<QString, RegistroFormularios::Fabrica> &fabricas()
{
    static std::map<QString, RegistroFormularios::Fabrica> registro;
    return registro;
}

// The class name a form without a class of its own carries.
const char *const PropriedadeClasse = "classeDoFormulario";

// Matches the name given by defineClasse first, then the widget's own class and each base class,
// so asking for a base finds a derived form.
bool ehDaClasse(const QWidget &janela, const QString &classe)
{
    if (janela.property(PropriedadeClasse).toString() == classe)
        return true;
    for (const QMetaObject *tipo = janela.metaObject(); tipo; tipo = tipo->superClass()) {
        if (RegistroFormularios::nomeDaClasse(*tipo) == classe)
            return true;
    }
    return false;
}

// Shows a dialog modally; whatever it raises stays here, written to the
// program's log, except a test's refusal to answer it, which must fail the
// test.
ModalResult mostraModal(QDialog &formulario, const QString &classe)
{
    try {
        return DialogHost::exec(formulario);
    } catch (const UnansweredDialog &) {
        // Kept ahead of the general handlers, which would log it and turn it into a Cancel.
        throw;
    } catch (const std::exception &erro) {
        LogPrograma::registra(QStringLiteral("Exceção no formulário %1: %2").arg(classe, exceptionText(erro)));
    } catch (...) {
        LogPrograma::registra(QStringLiteral("Exceção desconhecida no formulário %1.").arg(classe));
    }
    return ModalResult::Cancel;
}

void mostraNaFrente(QWidget &formulario)
{
    formulario.show();
    formulario.raise();
    formulario.activateWindow();
}

} // namespace

void RegistroFormularios::registra(const QString &classe, Fabrica fabrica)
{
    fabricas()[classe] = std::move(fabrica);
}

void RegistroFormularios::retira(const QString &classe)
{
    fabricas().erase(classe);
}

RegistroFormularios::Fabrica RegistroFormularios::fabrica(const QString &classe)
{
    const auto registrada = fabricas().find(classe);
    return registrada != fabricas().end() ? registrada->second : Fabrica();
}

bool RegistroFormularios::disponivel(const QString &classe)
{
    // A name registered with an empty function counts as not available, so ChamaFormulario never
    // calls an empty factory.
    const auto fabrica = fabricas().find(classe);
    return fabrica != fabricas().end() && fabrica->second;
}

QWidget *RegistroFormularios::existente(const QString &classe)
{
    for (QWidget *janela : QApplication::topLevelWidgets()) {
        // A form closed and waiting to be freed is gone already.
        if (janela->testAttribute(Qt::WA_DeleteOnClose) && !janela->isVisible())
            continue;
        if (ehDaClasse(*janela, classe))
            return janela;
    }
    return nullptr;
}

QString RegistroFormularios::nomeDaClasse(const QMetaObject &classe)
{
    const QString nome = QString::fromLatin1(classe.className());
    // For "dolvero::CaixaEntrada" the last separator is at 7, so the name is taken from 9:
    // "CaixaEntrada". A name without "::" comes back whole.
    const qsizetype separador = nome.lastIndexOf(QStringLiteral("::"));
    return separador < 0 ? nome : nome.mid(separador + 2);
}

void RegistroFormularios::defineClasse(QWidget &formulario, const QString &classe)
{
    formulario.setProperty(PropriedadeClasse, classe);
}

ModalResult ChamaFormulario(const QString &classe, ModoFormulario modo, QWidget *dono,
                            const std::function<void(QWidget &)> &prepara, FormularioAberto aberto)
{
    QPointer<QWidget> formulario;
    {
        // Lives only in this block, so the normal cursor is back before the modal loop below
        // starts.
        CursorEspera espera;
        formulario = RegistroFormularios::existente(classe);
        if (formulario) {
            auto *dialogo = qobject_cast<QDialog *>(formulario.data());
            if (formulario->isVisible() && formulario->isModal())
                return ModalResult::None;
            // Only a QDialog asked for as Modal under NoModo gets past this test, to be hidden and
            // then shown modally at the end.
            if (modo != ModoFormulario::Modal || !dialogo || aberto == FormularioAberto::NaoModal) {
                mostraNaFrente(*formulario);
                return ModalResult::None;
            }
            // A modeless window becomes modal only when it is shown again.
            dialogo->hide();
        } else {
            if (!RegistroFormularios::disponivel(classe)) {
                showNotice(QStringLiteral("Operação não disponível para este módulo!!!"));
                return ModalResult::None;
            }
            formulario = fabricas().at(classe)(dono);
            if (!formulario)
                return ModalResult::None;
            if (prepara) {
                try {
                    prepara(*formulario);
                } catch (...) {
                    // The form was never shown, so closing can't free it; it is deleted here and
                    // the exception goes on to the caller.
                    delete formulario.data();
                    throw;
                }
            }
            // Leaves before WA_DeleteOnClose is set: existente skips hidden forms that have it,
            // and this one must still be found by a later call.
            if (modo == ModoFormulario::Oculto) {
                formulario->hide();
                return ModalResult::None;
            }
            formulario->setAttribute(Qt::WA_DeleteOnClose);
        }
    }

    auto *dialogo = qobject_cast<QDialog *>(formulario.data());
    if (modo == ModoFormulario::Modal && dialogo)
        return mostraModal(*dialogo, classe);
    // Also reached in Modal mode when the form is a plain widget and not a QDialog.
    mostraNaFrente(*formulario);
    return ModalResult::None;
}

} // namespace dolvero
