# bash completion for quillmere-doc

_quillmere_doc()
{
    local cur prev words cword
    _init_completion || return

    local commands="make text info check users install help"
    if ((cword == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local command=${words[1]} options
    case $command in
        make) options="--plain --title --no-bookmark-scan --code-page --raw --replace --help" ;;
        text) options="--peanut-codes --code-page --raw --help" ;;
        info) options="--code-page --raw --help" ;;
        users) options="--help" ;;
        check) options="--json --help" ;;
        install) options="--user --help" ;;
        help)
            ((cword == 2)) && COMPREPLY=($(compgen -W "${commands% help}" -- "$cur"))
            return
            ;;
        *) return ;;
    esac

    case $prev in
        --title | --user) return ;;
        --code-page)
            COMPREPLY=($(compgen -W "1250 1251 1252 1253 1254 1257 932 936 949 950" -- "$cur"))
            return
            ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # Which operand is being typed decides between e-books and text files.
    local i operand=0
    for ((i = 2; i < cword; i++)); do
        case ${words[i]} in
            --title | --user | --code-page) ((i++)) ;;
            -?*) ;;
            *) ((operand++)) ;;
        esac
    done
    case $command in
        make)
            if ((operand == 0)); then
                _filedir txt
            else
                _filedir '@(pdb|prc)'
            fi
            ;;
        text)
            if ((operand == 0)); then
                _filedir '@(pdb|prc)'
            else
                _filedir txt
            fi
            ;;
        info | check | install) _filedir '@(pdb|prc)' ;;
    esac
} &&
    complete -F _quillmere_doc quillmere-doc
