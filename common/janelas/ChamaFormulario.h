#pragma once

#include "common/janelas/DialogHost.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace dolvero {

// How ChamaFormulario shows a form it creates.
enum class ModoFormulario : int {
    Mostra = 0, // shown modeless
    Modal = 1,  // shown modally
    Oculto = 2, // created and kept hidden
};

// What ChamaFormulario does with a form of the class that is open already and
// not shown modally.
enum class FormularioAberto {
    NoModo,   // shown as the mode asks: Modal shows it modally (the sale screen's opener)
    NaoModal, // brought forward modeless whatever the mode (the back office's opener)
};

// The forms a program can open by the name of their class ("TCheque"): each
// area registers its forms with a factory when the program starts, so that
// the windows that open them need not know their classes.
class RegistroFormularios
{
public:
    // Makes a new form; `dono` is the window that opens it (may be null).
    using Fabrica = std::function<QWidget *(QWidget *dono)>;

    // Registers (or replaces) the factory of a class.
    static void registra(const QString &classe, Fabrica fabrica);
    template <class Formulario>
    static void registra()
    {
        registra(nomeDaClasse(Formulario::staticMetaObject),
                 [](QWidget *dono) -> QWidget * { return new Formulario(dono); });
    }
    static void retira(const QString &classe);
    // The factory registered for a class; empty when none.
    static Fabrica fabrica(const QString &classe);

    // Whether a form of the class can be opened in this program.
    static bool disponivel(const QString &classe);

    // An existing form of the class (or of a class derived from it), shown
    // or hidden; the one made last when there are several. Null when none.
    static QWidget *existente(const QString &classe);

    // The class name without its namespaces ("dolvero::pos::TCheque" gives "TCheque").
    static QString nomeDaClasse(const QMetaObject &classe);

    // A form with no class of its own (a register declared as data) is
    // found, and opened once, by the class name it is given here, as a form
    // of that class would be.
    static void defineClasse(QWidget &formulario, const QString &classe);
};

// Opens the form of a class with at most one instance:
// - when a form of the class exists it is brought forward and nothing is
//   created. One shown modally already is left alone. Otherwise, with
//   FormularioAberto::NoModo, Modal shows it modally and the other modes show
//   it modeless; with FormularioAberto::NaoModal it is shown modeless
//   whatever the mode;
// - otherwise it is created (with the wait cursor while that runs), freed when
//   it closes, and shown as the mode says. An exception raised by a form shown
//   modally does not reach the caller: it is written to the program's log
//   (LogPrograma) and the call ends with Cancel.
// A class with no factory shows "Operação não disponível para este módulo!!!"
// and nothing else happens. `prepara`, when given, is run on a newly created
// form before it shows (to set the mode a form is opened in, say).
// Returns how a modal form ended; None when nothing was shown modally.
ModalResult ChamaFormulario(const QString &classe, ModoFormulario modo, QWidget *dono = nullptr,
                            const std::function<void(QWidget &)> &prepara = {},
                            FormularioAberto aberto = FormularioAberto::NoModo);

} // namespace dolvero
