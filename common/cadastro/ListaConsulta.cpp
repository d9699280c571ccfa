/*
 * Keeps an editable combo box in step with the vector valores_, so that entry i of the box stands
 * for valores_[i]. Rows flow from lista_ through preenche() into enche(), while the field bound in
 * dados_ decides the entry shown through mostraCampo(). A picked entry goes straight to escolhe(),
 * and typed text reaches it through textoDeixado() and escolheTexto(). The flag mostrando_ is up
 * while the code itself changes the box, and escolhe() and textoDeixado() do nothing meanwhile.
 */
#include "common/cadastro/ListaConsulta.h"

#include "common/consulta/Consulta.h"
#include "common/fb/FbError.h"
#include "common/janelas/DialogHost.h"
#include "common/janelas/HandlerGuard.h"

#include <QCompleter>
#include <QLineEdit>

namespace dolvero {

const QString ListaConsulta::MensagemNaoLocalizado = QStringLiteral("Registro não localizado!!!");

namespace {

// NULL equals only NULL, so an empty text is a different value. Otherwise the display texts
// decide, which lets values of different types match when they read the same.
bool mesmoValor(const fb::Value &a, const fb::Value &b)
{
    if (fb::isNull(a) || fb::isNull(b))
        return fb::isNull(a) && fb::isNull(b);
    return fb::displayText(a) == fb::displayText(b);
}

} // namespace

ListaConsulta::ListaConsulta(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    completer()->setCompletionMode(QCompleter::InlineCompletion);
    valores_.emplace_back();
    addItem(QString());
    connect(this, &QComboBox::activated, this, safeSlot(this, [this](int indice) { escolhe(indice); }));
    connect(lineEdit(), &QLineEdit::editingFinished, this, safeSlot(this, [this] { textoDeixado(); }));
}

void ListaConsulta::fonte(Consulta &lista, const QString &campoValor, const QString &campoTexto)
{
    // Drops the connections to the former query, so that its rows no longer refill this list.
    if (lista_)
        lista_->disconnect(this);
    lista_ = &lista;
    campoValor_ = campoValor;
    campoTexto_ = campoTexto;
    connect(&lista, &Consulta::linhasMudaram, this, safeSlot(this, [this] { preenche(); }));
    preenche();
}

void ListaConsulta::itens(const std::vector<std::pair<fb::Value, QString>> &itens)
{
    enche(itens);
    mostraCampo();
}

void ListaConsulta::enche(const std::vector<std::pair<fb::Value, QString>> &itens)
{
    mostrando_ = true;
    clear();
    valores_.assign(1, fb::Value{});
    addItem(QString());
    for (const auto &[valor, texto] : itens) {
        valores_.push_back(valor);
        addItem(texto);
    }
    mostrando_ = false;
}

void ListaConsulta::preenche()
{
    if (!lista_)
        return;
    // Taken before enche() empties valores_; an unbound list finds its entry again by value, since
    // its index may have changed.
    const fb::Value atual = valor();
    std::vector<std::pair<fb::Value, QString>> linhas;
    for (const fb::Row &linha : lista_->linhas())
        linhas.emplace_back(linha[campoValor_], fb::displayText(linha[campoTexto_]));
    enche(linhas);
    if (dados_)
        mostraCampo();
    else
        mostraValor(atual);
}

void ListaConsulta::showPopup()
{
    if (lista_) {
        guardHandler(this, [this] {
            lista_->atualiza(); // refills the list through linhasMudaram
        });
    }
    QComboBox::showPopup();
}

void ListaConsulta::liga(Consulta &dados, const QString &campo)
{
    if (dados_)
        dados_->disconnect(this);
    dados_ = &dados;
    campo_ = campo;
    connect(&dados, &Consulta::dadosMudaram, this, safeSlot(this, [this] { mostraCampo(); }));
    mostraCampo();
}

int ListaConsulta::indiceDoValor(const fb::Value &valor) const
{
    // The first match wins when a value is repeated; index 0, the blank entry, also serves for a
    // value that is not listed.
    for (std::size_t i = 0; i < valores_.size(); ++i) {
        if (mesmoValor(valores_[i], valor))
            return int(i);
    }
    return 0;
}

fb::Value ListaConsulta::valor() const
{
    const int indice = currentIndex();
    if (indice < 0 || indice >= int(valores_.size()))
        return fb::Value{};
    return valores_[std::size_t(indice)];
}

void ListaConsulta::mostraValor(const fb::Value &valor)
{
    mostrando_ = true;
    setCurrentIndex(indiceDoValor(valor));
    mostrando_ = false;
}

void ListaConsulta::mostraCampo()
{
    if (!dados_)
        return;
    // Stays NULL when the field can't be read, so the blank entry is shown.
    fb::Value valor;
    try {
        valor = dados_->campo(campo_);
    } catch (const fb::FbError &) {
        // The dataset is closed or has no such column.
    }
    mostraValor(valor);
}

void ListaConsulta::escolhe(int indice)
{
    if (mostrando_ || indice < 0 || indice >= int(valores_.size()))
        return;
    const fb::Value &escolha = valores_[std::size_t(indice)];
    // The blank entry has no row, hence the shift by one: entry 3 moves the query to row 2.
    if (lista_ && indice > 0)
        lista_->move(indice - 1);
    if (dados_) {
        // Picking the value already held does not put an idle row in edit, and escolhido() is not
        // emitted.
        if (mesmoValor(dados_->campo(campo_), escolha) && !dados_->editando())
            return;
        if (!dados_->editando())
            dados_->edita();
        if (!mesmoValor(dados_->campo(campo_), escolha))
            dados_->setCampo(campo_, escolha);
    }
    setCurrentIndex(indice);
    emit escolhido();
}

bool ListaConsulta::escolheTexto(const QString &texto)
{
    const QString procurado = texto.trimmed();
    int indice = 0;
    // Blank text means entry 0. A whole match is tried before a prefix: with "Ana Paula" listed
    // ahead of "Ana", typing "ana" gives "Ana".
    if (!procurado.isEmpty()) {
        indice = findText(procurado, Qt::MatchFixedString);
        if (indice < 0)
            indice = findText(procurado, Qt::MatchStartsWith);
        if (indice < 0) {
            showNotice(MensagemNaoLocalizado);
            mostraCampo();
            setFocus();
            return false;
        }
    }
    if (indice != currentIndex() || (dados_ && !mesmoValor(dados_->campo(campo_), valores_[std::size_t(indice)])))
        escolhe(indice);
    else
        setCurrentIndex(indice);
    return true;
}

void ListaConsulta::textoDeixado()
{
    if (mostrando_)
        return;
    const QString texto = currentText();
    // The text of the entry shown: nothing was typed.
    if (currentIndex() >= 0 && itemText(currentIndex()) == texto
        && (!dados_ || mesmoValor(dados_->campo(campo_), valor())))
        return;
    escolheTexto(texto);
}

} // namespace dolvero
