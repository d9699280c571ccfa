/*
 * Reads a debit return into its records B and F, refusing the file at the first line that breaks
 * the layout. LeRetornoDebito first collects the indexes of the lines with content, then walks
 * them once, handing each B or F to registroB or registroF, which check the length before cutting
 * out the fields. The two treat the customer differently: an unreadable code is kept as none in a
 * record B but refuses the file in a record F. The remaining functions interpret a record F that
 * has been read.
 */
#include "backoffice/cobranca/RetornoDebito.h"

#include "backoffice/cobranca/CamposRetorno.h"

#include <algorithm>
#include <climits>

namespace dolvero::retaguarda {

using namespace retorno;

namespace {

// Positions are one-based. Records B and F share 2-26 and 45-52, the latter under two names
// because the date means something different in each; the fields from 53 to 89 are read from F
// alone.
const Campo Identificacao{"Identificação do cliente", 2, 25};
const Campo Agencia{"Agência", 27, 4};
const Campo ContaCorrente{"Conta", 31, 14};
const Campo DataOpcao{"Data da opção", 45, 8};
const Campo Movimento{"Código do movimento", 150, 1};
const Campo DataDebito{"Data do débito", 45, 8};
const Campo ValorDebito{"Valor do débito", 53, 15};
const Campo CodigoRetorno{"Código de retorno", 68, 2};
const Campo Identidade{"Uso da empresa", 70, 20};
const Campo TotalRegistros{"Total de registros", 2, 6};

const QString FormatoDataDebito = QStringLiteral("yyyyMMdd");

// The customer's code of positions 2-26 (digits, blanks around them), none
// when they hold anything else or a number no customer code reaches.
std::optional<int> codigoCliente(const QByteArray &linha)
{
    const QByteArray texto = bruto(linha, Identificacao).trimmed();
    // The test for empty text is needed because all_of is true on an empty range. Checking the
    // digits first also rules out a sign, which toLongLong would accept.
    bool ok = !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
    long long codigo = 0;
    if (ok) {
        // Up to 25 digits can arrive, so the conversion itself may overflow and clear ok;
        // 2147483648 converts but passes INT_MAX and also gives none, while 000123 gives 123.
        codigo = texto.toLongLong(&ok);
        ok = ok && codigo <= INT_MAX;
    }
    return ok ? std::optional<int>(int(codigo)) : std::nullopt;
}

// The strict form of codigoCliente, for records that make no sense without a customer; the message
// quotes the field as read, blanks included.
int cliente(const QByteArray &linha, int numero)
{
    const std::optional<int> codigo = codigoCliente(linha);
    if (!codigo)
        recusa(numero, QString::fromUtf8(Identificacao.nome),
               QStringLiteral("o campo %1 não é um código de cliente: \"%2\"")
                   .arg(descricao(Identificacao), QString::fromLatin1(bruto(linha, Identificacao))));
    return *codigo;
}

RegistroB registroB(const QByteArray &linha, int numero)
{
    exigeTamanho(linha, numero, Movimento.inicio);
    RegistroB b;
    b.linha = numero;
    b.cliente = codigoCliente(linha);
    // Kept untrimmed, because the answer to an unknown customer sends these positions back as they
    // came.
    b.identificacao = QString::fromLatin1(bruto(linha, Identificacao));
    b.agencia = QString::fromLatin1(bruto(linha, Agencia));
    b.conta = QString::fromLatin1(bruto(linha, ContaCorrente));
    b.dataOpcao = data(linha, numero, DataOpcao, FormatoDataDebito);
    b.movimento = QChar::fromLatin1(bruto(linha, Movimento)[0]);
    return b;
}

RegistroF registroF(const QByteArray &linha, int numero)
{
    // The last position read is 70 + 20 - 1 = 89.
    exigeTamanho(linha, numero, Identidade.inicio + Identidade.largura - 1);
    RegistroF f;
    f.linha = numero;
    f.cliente = cliente(linha, numero);
    f.dataDebito = data(linha, numero, DataDebito, FormatoDataDebito);
    f.valor = centavos(linha, numero, ValorDebito);
    f.codigoRetorno = QString::fromLatin1(bruto(linha, CodigoRetorno));
    f.identidade = QString::fromLatin1(bruto(linha, Identidade)).trimmed();
    return f;
}

} // namespace

bool RegistroF::debitado() const
{
    return codigoRetorno == QLatin1String("00") || codigoRetorno == QLatin1String("31");
}

QString RegistroF::boleto(int codigoBoleto) const
{
    // With codigoBoleto 7, the identity 123 gives 7D000123, and 1234567 stays whole, since
    // rightJustified does not cut unless asked to. The identity was trimmed on reading, so blanks
    // do not take the place of the zeros.
    return QString::number(codigoBoleto) + u'D' + identidade.rightJustified(6, u'0');
}

QString TextoCodigoRetorno(const QString &codigo)
{
    // The codes 00 and 31 are not in the table and would get the unknown-code text, so debitado
    // has to be asked first.
    static const std::pair<const char *, const char *> textos[] = {
        {"01", "Débito não efetuado - insuficiência de fundos"},
        {"02", "Débito não efetuado - conta corrente não cadastrada"},
        {"04", "Débito não efetuado - outras restrições"},
        {"05", "Débito não efetuado - valor do débito excede valor limite aprovado"},
        {"10", "Débito não efetuado - agência em regime de encerramento"},
        {"12", "Débito não efetuado - valor inválido"},
        {"13", "Débito não efetuado - data de lançamento inválida"},
        {"14", "Débito não efetuado - agência inválida"},
        {"15", "Débito não efetuado - conta corrente inválida"},
        {"18", "Débito não efetuado - data do débito anterior a do processamento"},
        {"30", "Débito não efetuado - sem contrato de débito automático"},
        {"96", "Manutenção do Cadastro"},
        {"97", "Cancelamento - não encontrado"},
        {"98", "Cancelamento - não efetuado, fora do tempo hábil"},
        {"99", "Cancelamento - cancelado conforme solicitação"},
    };
    for (const auto &[cod, texto] : textos) {
        if (codigo == QLatin1String(cod))
            return QString::fromUtf8(texto);
    }
    return QStringLiteral("Código de retorno desconhecido");
}

RetornoDebito LeRetornoDebito(const QByteArray &conteudo)
{
    const std::vector<QByteArray> linhas = linhasDe(conteudo);
    // Indexes are kept rather than the lines themselves, so that messages give the line's number
    // in the file even when blank lines come before it.
    std::vector<int> preenchidas; // indexes of the lines that are not blank
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        if (!emBranco(linhas[i]))
            preenchidas.push_back(int(i));
    }
    RetornoDebito retorno;
    retorno.registros = int(preenchidas.size());
    if (preenchidas.empty())
        return retorno;

    const QString tipoRegistro = QStringLiteral("Tipo de registro");
    for (std::size_t k = 0; k < preenchidas.size(); ++k) {
        const QByteArray &linha = linhas[std::size_t(preenchidas[k])];
        const int numero = preenchidas[k] + 1;
        // Reading the first character relies on emBranco having left empty lines out.
        const char tipo = linha[0];
        const QString mostrado = QString(QChar::fromLatin1(tipo));
        if (k == 0 && tipo != 'A')
            recusa(numero, tipoRegistro,
                   QStringLiteral("o arquivo não começa pelo registro A (o registro é do tipo \"%1\")").arg(mostrado));
        // Without this test a file with only a record A would leave the loop by the continue below
        // and never be checked for its record Z.
        if (k == 0 && preenchidas.size() == 1)
            recusa(numero, QStringLiteral("fim do arquivo"), QStringLiteral("o arquivo termina sem o registro Z"));
        if (k == 0)
            continue;
        const bool ultima = k + 1 == preenchidas.size();
        if (ultima && tipo != 'Z')
            recusa(numero, tipoRegistro,
                   QStringLiteral("o arquivo não termina pelo registro Z (o registro é do tipo \"%1\")").arg(mostrado));
        if (ultima) {
            exigeTamanho(linha, numero, TotalRegistros.inicio + TotalRegistros.largura - 1);
            // The qualification is needed because the local int numero hides the function of that
            // name; the variable retorno does not interfere, since a name before :: is looked up
            // among namespaces and types.
            const std::int64_t contados = retorno::numero(linha, numero, TotalRegistros);
            // A file with A, two B, one F and Z must state 5, because registros counts A and Z as
            // well.
            if (contados != retorno.registros)
                recusa(numero, QString::fromUtf8(TotalRegistros.nome),
                       QStringLiteral("o registro Z conta %1 registros e o arquivo tem %2")
                           .arg(contados)
                           .arg(retorno.registros));
            break;
        }
        // A second A or an early Z falls outside this range and is refused, as are lower-case
        // letters and digits.
        if (tipo < 'B' || tipo > 'Y')
            recusa(numero, tipoRegistro, QStringLiteral("tipo de registro inválido: \"%1\"").arg(mostrado));
        if (tipo == 'B')
            retorno.lidos.emplace_back(registroB(linha, numero));
        else if (tipo == 'F')
            retorno.lidos.emplace_back(registroF(linha, numero));
    }
    return retorno;
}

} // namespace dolvero::retaguarda
