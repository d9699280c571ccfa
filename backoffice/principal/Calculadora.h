#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace dolvero::retaguarda {

// The arithmetic of the main window's calculator, key by key, as a pocket
// calculator does it: a number typed, an operator, the next number, "=".
// Numbers are exact decimals of up to twelve digits typed and six places (the result of a division
// rounded half to even at the sixth); an overflow or a division by zero
// shows "Erro" until the next clearing.
//
// Keys: '0'..'9', ',' (the decimal comma), '+', '-', '*', '/', '=', '%'
// (the number typed as a percentage of the one before), 'N' (changes the
// sign of the number shown), 'B' (removes the last digit typed), 'C' (clears
// everything). Any other key is ignored.
class Calculadora
{
public:
    static constexpr int Casas = 6;
    static constexpr int MaximoDigitos = 12;

    void tecla(QChar tecla);
    void teclas(const QString &sequencia);

    // What the display shows: the number being typed, or the last result.
    QString visor() const;

private:
    void digito(QChar digito);
    void operador(QChar operacao);
    void igual();
    void porcentagem();
    void troca();
    void apaga();
    void limpa();
    // The number shown, as a value.
    std::int64_t valorVisor() const;
    // Runs the pending operation on the accumulated value and the number
    // shown; false on an overflow or a division by zero.
    bool calcula();

    QString entrada_;                  // the digits being typed; empty: none
    std::int64_t acumulado_ = 0;       // the value of the display when nothing is typed
    std::optional<QChar> pendente_;    // the operation waiting for its second number
    bool erro_ = false;
};

} // namespace dolvero::retaguarda
