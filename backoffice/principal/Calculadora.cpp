/*
 * Runs the calculator as a small state machine fed one key at a time through tecla. Typed
 * characters gather in entrada_, while acumulado_ holds the running value as an integer scaled by
 * Unidade and pendente_ the operator in wait. calcula folds the number shown into acumulado_,
 * after which entrada_ is cleared and visor falls back to the result. Once erro_ is set, only 'C'
 * gets through.
 */
#include "backoffice/principal/Calculadora.h"

#include "common/dinheiro/FixedPoint.h"

#include <stdexcept>

namespace dolvero::retaguarda {

namespace {

const std::int64_t Unidade = fixedpoint::pow10(Calculadora::Casas);

// Leaves out the comma and the minus sign, so neither uses up one of the MaximoDigitos.
int contaDigitos(const QString &texto)
{
    int digitos = 0;
    for (const QChar c : texto)
        digitos += c.isDigit() ? 1 : 0;
    return digitos;
}

} // namespace

void Calculadora::teclas(const QString &sequencia)
{
    for (const QChar c : sequencia)
        tecla(c);
}

void Calculadora::tecla(QChar tecla)
{
    const char16_t c = tecla.unicode();
    if (c == u'C') {
        limpa();
        return;
    }
    if (erro_)
        return;
    if (c >= u'0' && c <= u'9')
        digito(tecla);
    else if (c == u',')
        digito(tecla);
    else if (c == u'+' || c == u'-' || c == u'*' || c == u'/')
        operador(tecla);
    else if (c == u'=')
        igual();
    else if (c == u'%')
        porcentagem();
    else if (c == u'N')
        troca();
    else if (c == u'B')
        apaga();
}

QString Calculadora::visor() const
{
    if (erro_)
        return QStringLiteral("Erro");
    if (!entrada_.isEmpty()) {
        QString texto = entrada_;
        // Completes ",5" to "0,5" and "-,5" to "-0,5"; valorVisor parses this completed text too,
        // not entrada_ itself.
        if (texto.startsWith(u','))
            texto.prepend(u'0');
        else if (texto.startsWith(QStringLiteral("-,")))
            texto.insert(1, u'0');
        return texto;
    }
    return fixedpoint::plainText(acumulado_, Casas);
}

void Calculadora::digito(QChar digito)
{
    if (digito == u',') {
        if (entrada_.contains(u','))
            return;
        entrada_ += digito;
        return;
    }
    const qsizetype virgula = entrada_.indexOf(u',');
    if (virgula >= 0 && entrada_.size() - virgula - 1 >= Casas)
        return;
    if (contaDigitos(entrada_) >= MaximoDigitos)
        return;
    // No leading zeros before the integer part.
    if (entrada_ == QStringLiteral("0") || entrada_ == QStringLiteral("-0"))
        entrada_.chop(1);
    entrada_ += digito;
}

std::int64_t Calculadora::valorVisor() const
{
    if (entrada_.isEmpty())
        return acumulado_;
    const std::optional<std::int64_t> valor = fixedpoint::parse(visor(), Casas, false);
    return valor.value_or(0);
}

bool Calculadora::calcula()
{
    // With nothing typed the accumulated value is also the second number: 5 + = gives 10.
    const std::int64_t segundo = valorVisor();
    try {
        switch (pendente_ ? pendente_->unicode() : u'=') {
        case u'+':
            acumulado_ = fixedpoint::add(acumulado_, segundo);
            break;
        case u'-':
            acumulado_ = fixedpoint::subtract(acumulado_, segundo);
            break;
        case u'*':
            // Both factors carry the scale, so one is divided out again: 2 x 3 is 2000000 x
            // 3000000 / 1000000 = 6000000.
            acumulado_ = fixedpoint::mulDiv(acumulado_, segundo, Unidade, Rounding::HalfEven);
            break;
        case u'/':
            if (segundo == 0)
                return false;
            acumulado_ = fixedpoint::mulDiv(acumulado_, Unidade, segundo, Rounding::HalfEven);
            break;
        default:
            acumulado_ = segundo;
            break;
        }
    } catch (const std::overflow_error &) {
        // The throw comes before the assignment, so acumulado_ keeps its earlier value.
        return false;
    }
    return true;
}

void Calculadora::operador(QChar operacao)
{
    // A second operator in a row only replaces the first.
    if (!entrada_.isEmpty() || !pendente_) {
        // Operators run left to right without precedence: in 2 + 3 * 4 = the "*" stores 5 first
        // and the result is 20.
        if (!calcula()) {
            erro_ = true;
            return;
        }
    }
    entrada_.clear();
    pendente_ = operacao;
}

void Calculadora::igual()
{
    if (!pendente_) {
        acumulado_ = valorVisor();
    } else if (!calcula()) {
        erro_ = true;
        return;
    }
    entrada_.clear();
    pendente_.reset();
}

void Calculadora::porcentagem()
{
    // 200 + 10 % gives 200 + 20; 50 * 10 % gives 50 * 0,1.
    const std::int64_t valor = valorVisor();
    try {
        const bool soma = pendente_ && (*pendente_ == u'+' || *pendente_ == u'-');
        const std::int64_t base = soma ? acumulado_ : Unidade;
        const std::int64_t resultado = fixedpoint::mulDiv(base, valor, 100 * Unidade, Rounding::HalfEven);
        // Stored as if typed, with the operator still pending, so the next "=" uses it as the
        // second number.
        entrada_ = fixedpoint::plainText(resultado, Casas);
    } catch (const std::overflow_error &) {
        erro_ = true;
    }
}

void Calculadora::troca()
{
    if (entrada_.isEmpty()) {
        try {
            acumulado_ = fixedpoint::negate(acumulado_);
        } catch (const std::overflow_error &) {
            erro_ = true;
        }
        return;
    }
    if (entrada_.startsWith(u'-'))
        entrada_.remove(0, 1);
    else
        entrada_.prepend(u'-');
}

void Calculadora::apaga()
{
    if (entrada_.isEmpty())
        return;
    entrada_.chop(1);
    // A minus sign left alone is no number; clearing it brings back the accumulated value.
    if (entrada_ == QStringLiteral("-"))
        entrada_.clear();
}

void Calculadora::limpa()
{
    entrada_.clear();
    acumulado_ = 0;
    pendente_.reset();
    erro_ = false;
}

} // namespace dolvero::retaguarda
