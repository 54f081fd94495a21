#pragma once
// The one copy of a form: made at first use, deleted when unloaded, after
// which the next use makes a fresh one.  Each form keeps one LoadedForm in
// its source file and answers its own instance(), isLoaded() and unload
// through it.
#include <utility>

template <class Form>
class LoadedForm {
public:
    LoadedForm() = default;
    LoadedForm(const LoadedForm&) = delete;
    LoadedForm& operator=(const LoadedForm&) = delete;

    // The form; when none is loaded, `makeForm` makes it and `firstLoad`
    // then runs on it, by which time it already counts as loaded (a load
    // that reaches for its own form gets this one, not a second).
    template <class MakeForm, class FirstLoad>
    Form& instance(MakeForm makeForm, FirstLoad firstLoad)
    {
        if (!form_) {
            form_ = makeForm();
            firstLoad(*form_);
        }
        return *form_;
    }
    template <class MakeForm>
    Form& instance(MakeForm makeForm)
    {
        return instance(makeForm, [](Form&) {});
    }

    bool isLoaded() const { return form_ != nullptr; }

    // Runs `beforeUnload` on the loaded form, then deletes it; nothing when
    // none is loaded.
    template <class BeforeUnload>
    void unload(BeforeUnload beforeUnload)
    {
        if (!form_)
            return;
        beforeUnload(*form_);
        delete std::exchange(form_, nullptr);
    }
    void unload()
    {
        unload([](Form&) {});
    }

    // From the form's destructor: a form deleted some other way (with its
    // parent) is no longer the loaded one.
    void forget(const Form* form)
    {
        if (form_ == form)
            form_ = nullptr;
    }

private:
    Form* form_ = nullptr;
};
